#pragma once
// Asks the sound server (PulseAudio, or PipeWire through its PulseAudio service) how long a frame
// handed over now takes until it is heard, for this process's own output stream, twice a second.
//
// SDL tells nothing of this: it hides its stream, and its queued-audio count covers only the queue
// mode. libpulse's pa_stream_get_latency needs the stream itself. The server's own record of the
// stream, the sink input, carries what is asked for: buffer_usec (what the server holds of the
// stream) and sink_usec (the output's own latency, with a Bluetooth codec's delay and a port's
// latency offset), so a second connection reads them there, found by this process's id. The sink's
// name comes with it, which names the output device for the user's offset.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_time_event;
struct pa_sink_input_info;
struct pa_sink_info;

class ServerLatency {
 public:
  struct Reading {
    double latencyMs = -1;    // buffer and sink latency of the stream; -1 until one came
    uint64_t takenAt = 0;     // SDL_GetPerformanceCounter when it came
    uint64_t count = 0;       // readings so far
    std::string deviceName;   // the sink's name ("" until known)
  };

  // Connects to the server SDL plays through; without one (another driver, no server) it stays
  // silent and every reading has latencyMs -1.
  ServerLatency();
  ~ServerLatency();
  ServerLatency(const ServerLatency&) = delete;
  ServerLatency& operator=(const ServerLatency&) = delete;

  // Waits up to timeoutMs for the first reading with the device's name (the device was just
  // opened); false when none came.
  bool waitForFirst(int timeoutMs);
  Reading latest() const;

 private:
  static void onState(pa_context* context, void* self);
  static void onTimer(struct pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv, void* self);
  static void onSinkInput(pa_context* context, const pa_sink_input_info* info, int eol, void* self);
  static void onSink(pa_context* context, const pa_sink_info* info, int eol, void* self);
  void ask();

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_time_event* timer_ = nullptr;
  std::string pid_;
  uint32_t sinkIndex_ = UINT32_MAX;
  mutable std::mutex mutex_;
  Reading reading_;
};
