#pragma once
// Capture straight from a PulseAudio server (or PipeWire's PulseAudio service) through libpulse,
// used whenever SDL's audio driver is PulseAudio. SDL 2's own PulseAudio capture throws away the
// holes in the server's stream without a word (the sound after a hole then comes too early), gives
// no timing of what it hands over, and when the server goes away it closes the device for good.
// Here a hole, or a jump in the stream's own timing, reaches the sink as that many lost frames, so
// that what follows stays on time; a server that goes away is waited for and the same source is
// captured again once it is back.
#include <pulse/pulseaudio.h>

#include <atomic>
#include <string>

#include "platform/capture.h"

class PulseCapture {
 public:
  PulseCapture() = default;
  ~PulseCapture();
  PulseCapture(const PulseCapture&) = delete;
  PulseCapture& operator=(const PulseCapture&) = delete;

  // `description`: a source as SDL lists it ("Monitor of Speakers"); empty for the monitor of
  // the default output (what the user hears), looked up again at every reconnection. False with
  // a line for the user in `error` when the server or the source cannot be reached now.
  bool start(const std::string& description, CaptureSink sink, std::string& error);
  void stop();
  bool capturing() const { return loop_ != nullptr; }
  // True from the moment the server (or the source) went away until it is captured again.
  bool away() const { return away_.load(); }

 private:
  enum class Phase { starting, streaming, failedToStart, away };
  static void contextChanged(pa_context* context, void* self);
  static void streamChanged(pa_stream* stream, void* self);
  static void sourceListed(pa_context* context, const pa_source_info* info, int end, void* self);
  static void serverTold(pa_context* context, const pa_server_info* info, void* self);
  static void sinkTold(pa_context* context, const pa_sink_info* info, int end, void* self);
  static void readable(pa_stream* stream, size_t bytes, void* self);
  static void lostNow(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when, void* self);
  static void retry(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when, void* self);

  // All but start and stop run on the main loop's thread (or with it locked).
  void connect();
  void openStream(const char* sourceName);
  // The connection broke: the first time it is told (or reported to start), then tried again.
  void lost(const std::string& why);
  void lostLater(const std::string& why);  // from a callback whose connection must outlive it
  void dropConnection();
  void deliver(pa_stream* stream);
  void deliverLost(uint64_t frames);

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  bool reached_ = false;  // the context was connected, and a failure is the server going away
  pa_stream* stream_ = nullptr;
  std::string description_;
  CaptureSink sink_;
  Phase phase_ = Phase::starting;
  std::string startError_;
  std::string laterWhy_;
  std::atomic<bool> away_{false};
  pa_time_event* retry_ = nullptr;  // the next try to reach the server, while one is pending
  // When the next frame to arrive was captured (µs on libpulse's monotonic clock), known once
  // the stream's timing is; kept across a reconnection.
  bool timed_ = false;
  pa_usec_t nextCapturedUs_ = 0;
};
