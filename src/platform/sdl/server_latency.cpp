/*
 * Keeps a libpulse connection on its own thread and holds the newest figures it brings in
 * reading_. Once the connection is ready, a timer repeats the request for the server's sink
 * inputs. An entry with this process's id updates the latency, and a change of sink sends a second
 * request for the sink's name. Callbacks write reading_ under mutex_ and latest copies it under
 * the same lock, without waiting for the server.
 */
#include "platform/sdl/server_latency.h"

#include <SDL.h>
#include <pulse/pulseaudio.h>
#include <unistd.h>

#include <chrono>

namespace {
constexpr pa_usec_t askEveryUs = 500000;
}  // namespace

ServerLatency::ServerLatency() : pid_(std::to_string(getpid())) {
  loop_ = pa_threaded_mainloop_new();
  if (loop_ == nullptr) return;
  context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "kalvora latency");
  if (context_ == nullptr) return;
  pa_context_set_state_callback(context_, &ServerLatency::onState, this);
  // No autospawn: a server that is not running is not ours to start, SDL found none either.
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
      pa_threaded_mainloop_start(loop_) < 0) {
    // With context_ null, waitForFirst gives up at once and the destructor has only the loop to
    // stop and free.
    pa_context_unref(context_);
    context_ = nullptr;
  }
}

ServerLatency::~ServerLatency() {
  if (loop_ == nullptr) return;
  // Stopping joins the loop's thread, so no callback runs while the timer and context are taken
  // apart. The loop is freed last because the timer is freed through its API.
  pa_threaded_mainloop_stop(loop_);
  if (context_ != nullptr) {
    if (timer_ != nullptr) pa_threaded_mainloop_get_api(loop_)->time_free(timer_);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
  }
  pa_threaded_mainloop_free(loop_);
}

void ServerLatency::onState(pa_context* context, void* self) {
  auto* me = static_cast<ServerLatency*>(self);
  if (pa_context_get_state(context) != PA_CONTEXT_READY || me->timer_ != nullptr) return;
  me->ask();
  me->timer_ = pa_context_rttime_new(context, pa_rtclock_now() + askEveryUs, &ServerLatency::onTimer, me);
}

void ServerLatency::onTimer(pa_mainloop_api*, pa_time_event* event, const struct timeval*, void* self) {
  auto* me = static_cast<ServerLatency*>(self);
  me->ask();
  // A time event fires once, so each firing arms the next.
  pa_context_rttime_restart(me->context_, event, pa_rtclock_now() + askEveryUs);
}

void ServerLatency::ask() {
  if (pa_operation* o = pa_context_get_sink_input_info_list(context_, &ServerLatency::onSinkInput, this)) {
    // Dropping the reference does not cancel the request; onSinkInput still gets the answer.
    pa_operation_unref(o);
  }
}

void ServerLatency::onSinkInput(pa_context* context, const pa_sink_input_info* info, int eol, void* self) {
  auto* me = static_cast<ServerLatency*>(self);
  if (eol != 0 || info == nullptr) return;
  const char* pid = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID);
  if (pid == nullptr || me->pid_ != pid) return;
  const uint64_t now = SDL_GetPerformanceCounter();
  {
    std::lock_guard<std::mutex> lock(me->mutex_);
    // Both are in microseconds: 20000 in the buffer and 15000 in the sink give 35.0 ms.
    me->reading_.latencyMs = static_cast<double>(info->buffer_usec + info->sink_usec) / 1000.0;
    me->reading_.takenAt = now;
    ++me->reading_.count;
  }
  // sinkIndex_ is used only on the loop's thread, so it needs no lock.
  if (info->sink != me->sinkIndex_) {
    me->sinkIndex_ = info->sink;
    if (pa_operation* o = pa_context_get_sink_info_by_index(context, info->sink, &ServerLatency::onSink, me)) {
      pa_operation_unref(o);
    }
  }
}

void ServerLatency::onSink(pa_context*, const pa_sink_info* info, int eol, void* self) {
  auto* me = static_cast<ServerLatency*>(self);
  if (eol != 0 || info == nullptr || info->name == nullptr) return;
  std::lock_guard<std::mutex> lock(me->mutex_);
  me->reading_.deviceName = info->name;
}

// A timeout of 0 returns false without looking at reading_.
bool ServerLatency::waitForFirst(int timeoutMs) {
  if (context_ == nullptr) return false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // The stream shows in the server only once SDL's connection to it is through: ask again and again.
  while (std::chrono::steady_clock::now() < until) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (reading_.count > 0 && !reading_.deviceName.empty()) return true;
    }
    // mutex_ is released before this: callbacks take it while the loop's lock is held, so nesting
    // the two the other way round could deadlock.
    pa_threaded_mainloop_lock(loop_);
    if (pa_context_get_state(context_) == PA_CONTEXT_READY) ask();
    pa_threaded_mainloop_unlock(loop_);
    SDL_Delay(5);
  }
  return false;
}

ServerLatency::Reading ServerLatency::latest() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return reading_;
}
