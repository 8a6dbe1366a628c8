#include "platform/sdl/pulse_capture.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace {
constexpr size_t frameBytes = sizeof(int16_t) * captureChannels;
// 10 ms fragments, so that beats are heard soon after they sound; the server keeps as much as it
// can (seconds) while the program is busy, so nothing is lost to a late read.
constexpr uint32_t fragmentFrames = 441;
// Between two tries to reach a server that went away.
constexpr pa_usec_t retryUs = 300 * PA_USEC_PER_MSEC;
// A jump in the stream's timing smaller than this is the timing's own jitter, not lost sound.
constexpr pa_usec_t leastGapUs = 80 * PA_USEC_PER_MSEC;

std::string pulseError(pa_context* context) { return pa_strerror(pa_context_errno(context)); }

int32_t ticks() { return static_cast<int32_t>(SDL_GetTicks()); }
}  // namespace

PulseCapture::~PulseCapture() { stop(); }

bool PulseCapture::start(const std::string& description, CaptureSink sink, std::string& error) {
  stop();
  description_ = description;
  sink_ = std::move(sink);
  phase_ = Phase::starting;
  away_ = false;
  timed_ = false;
  loop_ = pa_threaded_mainloop_new();
  if (loop_ == nullptr || pa_threaded_mainloop_start(loop_) < 0) {
    error = "sound capture is not available (cannot start PulseAudio's main loop)";
    if (loop_ != nullptr) pa_threaded_mainloop_free(loop_);
    loop_ = nullptr;
    return false;
  }
  pa_threaded_mainloop_lock(loop_);
  connect();
  while (phase_ == Phase::starting) pa_threaded_mainloop_wait(loop_);
  const bool started = phase_ == Phase::streaming;
  pa_threaded_mainloop_unlock(loop_);
  if (!started) {
    error = startError_;
    stop();
  }
  return started;
}

void PulseCapture::stop() {
  if (loop_ == nullptr) return;
  pa_threaded_mainloop_lock(loop_);
  dropConnection();
  pa_threaded_mainloop_unlock(loop_);
  pa_threaded_mainloop_stop(loop_);  // no callback runs after this
  pa_threaded_mainloop_free(loop_);  // frees a pending retry with it
  loop_ = nullptr;
  retry_ = nullptr;
  sink_ = nullptr;
  away_ = false;
}

void PulseCapture::connect() {
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
  context_ = pa_context_new(api, "Kalvora");
  reached_ = false;
  pa_context_set_state_callback(context_, &PulseCapture::contextChanged, this);
  // A server that is not there fails at once: the state callback has told it already (and
  // dropped the context) by the time this returns.
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 && context_ != nullptr)
    lost("cannot reach the sound server (" + pulseError(context_) + ")");
}

void PulseCapture::contextChanged(pa_context* context, void* self) {
  auto* capture = static_cast<PulseCapture*>(self);
  if (context != capture->context_) return;
  switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY: {
      capture->reached_ = true;
      pa_operation* asking = capture->description_.empty()
                                 ? pa_context_get_server_info(context, &PulseCapture::serverTold, self)
                                 : pa_context_get_source_info_list(context, &PulseCapture::sourceListed, self);
      if (asking != nullptr) pa_operation_unref(asking);
      break;
    }
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
      // Only a server that was reached can go away: one not there at the start was never reached.
      capture->lost((capture->reached_ ? "the sound server went away (" : "cannot reach the sound server (") +
                    pulseError(context) + ")");
      break;
    default: break;
  }
}

void PulseCapture::sourceListed(pa_context* context, const pa_source_info* info, int end, void* self) {
  auto* capture = static_cast<PulseCapture*>(self);
  if (context != capture->context_ || capture->stream_ != nullptr) return;
  if (end == 0 && info != nullptr) {
    if (info->description != nullptr && capture->description_ == info->description) capture->openStream(info->name);
    return;
  }
  // The whole list has passed without the source: it is not there (yet). Told once the listing
  // is over, as the connection it ran on is dropped then.
  capture->lostLater(noCaptureDeviceNamed(capture->description_));
}

void PulseCapture::serverTold(pa_context* context, const pa_server_info* info, void* self) {
  auto* capture = static_cast<PulseCapture*>(self);
  if (context != capture->context_ || capture->stream_ != nullptr) return;
  if (info == nullptr || info->default_sink_name == nullptr) {
    capture->openStream(nullptr);  // no output at all: the default source
    return;
  }
  pa_operation* asking = pa_context_get_sink_info_by_name(context, info->default_sink_name, &PulseCapture::sinkTold, self);
  if (asking != nullptr) pa_operation_unref(asking);
}

void PulseCapture::sinkTold(pa_context* context, const pa_sink_info* info, int end, void* self) {
  auto* capture = static_cast<PulseCapture*>(self);
  if (context != capture->context_ || capture->stream_ != nullptr) return;
  // Without the default output (gone as it was asked for): the default source.
  capture->openStream(end == 0 && info != nullptr ? info->monitor_source_name : nullptr);
}

void PulseCapture::openStream(const char* sourceName) {
  const pa_sample_spec spec{PA_SAMPLE_S16NE, static_cast<uint32_t>(captureRate), static_cast<uint8_t>(captureChannels)};
  stream_ = pa_stream_new(context_, "Kalvora listening", &spec, nullptr);
  if (stream_ == nullptr) {
    lostLater("cannot make a capture stream (" + pulseError(context_) + ")");
    return;
  }
  pa_stream_set_state_callback(stream_, &PulseCapture::streamChanged, this);
  pa_stream_set_read_callback(stream_, &PulseCapture::readable, this);
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<uint32_t>(-1);
  attr.tlength = attr.prebuf = attr.minreq = static_cast<uint32_t>(-1);
  attr.fragsize = fragmentFrames * frameBytes;
  // A named source stays the one captured; the default one follows the user's choice.
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE |
                                                    PA_STREAM_INTERPOLATE_TIMING |
                                                    (sourceName != nullptr ? PA_STREAM_DONT_MOVE : 0));
  if (pa_stream_connect_record(stream_, sourceName, &attr, flags) < 0)
    lostLater("cannot capture '" + description_ + "' (" + pulseError(context_) + ")");
}

void PulseCapture::streamChanged(pa_stream* stream, void* self) {
  auto* capture = static_cast<PulseCapture*>(self);
  if (stream != capture->stream_) return;
  switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
      capture->phase_ = Phase::streaming;
      capture->away_ = false;
      pa_threaded_mainloop_signal(capture->loop_, 0);
      break;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
      capture->lost("the capture stream ended (" + pulseError(capture->context_) + ")");
      break;
    default: break;
  }
}

void PulseCapture::readable(pa_stream* stream, size_t /*bytes*/, void* self) {
  auto* capture = static_cast<PulseCapture*>(self);
  if (stream == capture->stream_) capture->deliver(stream);
}

void PulseCapture::deliver(pa_stream* stream) {
  // Where the first frame not yet read was captured: now, less the stream's latency (what waits
  // in the source and in the stream's buffer). A read far later than the frames before it
  // explain, with the latency taken off, means frames went missing in between.
  pa_usec_t latency = 0;
  int negative = 0;
  const bool timed = pa_stream_get_latency(stream, &latency, &negative) == 0;
  pa_usec_t capturedUs = 0;
  if (timed) {
    const pa_usec_t now = pa_rtclock_now();
    capturedUs = negative != 0 ? now : now - std::min(latency, now);
    if (timed_ && capturedUs > nextCapturedUs_ + leastGapUs)
      deliverLost((capturedUs - nextCapturedUs_) * static_cast<pa_usec_t>(captureRate) / PA_USEC_PER_SEC);
  }
  uint64_t framesRead = 0;
  while (pa_stream_readable_size(stream) > 0) {
    const void* data = nullptr;
    size_t bytes = 0;
    if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0) break;
    const size_t frames = bytes / frameBytes;  // the server hands over whole frames
    if (data == nullptr) {
      deliverLost(frames);  // a hole: sound the server never had
    } else {
      sink_(static_cast<const int16_t*>(data), frames, ticks());
    }
    framesRead += frames;
    pa_stream_drop(stream);
  }
  // Without timing (a stream just connected) the frames go on from where the last ones ended, so
  // that the first timed read after a reconnection finds the time the server was away.
  const pa_usec_t readUs = framesRead * PA_USEC_PER_SEC / static_cast<pa_usec_t>(captureRate);
  if (timed) {
    nextCapturedUs_ = capturedUs + readUs;
    timed_ = true;
  } else {
    nextCapturedUs_ += readUs;
  }
}

void PulseCapture::deliverLost(uint64_t frames) {
  if (frames > 0) sink_(nullptr, static_cast<size_t>(frames), ticks());
}

void PulseCapture::lost(const std::string& why) {
  dropConnection();
  if (phase_ == Phase::starting) {
    // Not there at the start: said to the caller, who does not go on.
    startError_ = why;
    phase_ = Phase::failedToStart;
    pa_threaded_mainloop_signal(loop_, 0);
    return;
  }
  if (phase_ == Phase::streaming) {
    phase_ = Phase::away;
    away_ = true;
  }
  // One try at a time, however many ways the connection told that it broke: a second try
  // scheduled for each would double the tries every retryUs while the server is away, and
  // flood it with connections once it is back.
  if (retry_ != nullptr) return;
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
  struct timeval when {};
  pa_timeval_add(pa_gettimeofday(&when), retryUs);
  retry_ = api->time_new(api, &when, &PulseCapture::retry, this);
}

void PulseCapture::lostLater(const std::string& why) {
  laterWhy_ = why;
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
  struct timeval now {};
  api->time_new(api, pa_gettimeofday(&now), &PulseCapture::lostNow, this);
}

void PulseCapture::lostNow(pa_mainloop_api* api, pa_time_event* event, const struct timeval* /*when*/, void* self) {
  api->time_free(event);
  auto* capture = static_cast<PulseCapture*>(self);
  capture->lost(capture->laterWhy_);
}

void PulseCapture::retry(pa_mainloop_api* api, pa_time_event* event, const struct timeval* /*when*/, void* self) {
  api->time_free(event);
  auto* capture = static_cast<PulseCapture*>(self);
  capture->retry_ = nullptr;
  capture->connect();
}

void PulseCapture::dropConnection() {
  if (stream_ != nullptr) {
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_read_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
  }
  if (context_ != nullptr) {
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
  }
}
