#pragma once
// Work that may block where no stop can reach it (a song on a stalled file system being opened)
// runs on a thread of its own while the caller waits, looking at its stop every 10 ms, so that a
// stop is answered within that time whatever the work does.
//
// Threads: the work runs on its own thread with a stopWanted of its own, true once the caller's
// stop has come (a stop that came before the call: from the work's first look). On a stop the
// caller returns at once and leaves the work to end on its own, holding nothing but its own
// copies (never the caller's stop or anything else of the caller's); every other time the caller
// gets the work's result. Work that looks at its stop ends at its next look, and the caller waits
// for that a little (stopGraceMs): a thread left running would otherwise still be inside the
// decoders while the process ends around it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

// How long a stopped caller waits for its work to end; with the 10 ms looks, a stop is still
// answered within about 100 ms when the work cannot end.
inline constexpr int stopGraceMs = 80;

template <class Result>
std::optional<Result> workAside(std::function<Result(const std::function<bool()>& stopWanted)> work,
                                const std::atomic<bool>& stop) {
  struct Shared {
    std::atomic<bool> stopped{false};
    std::mutex mutex;
    std::condition_variable done;
    std::optional<Result> result;
  };
  auto shared = std::make_shared<Shared>();
  shared->stopped = stop.load();  // a stop that came before is the work's from its first look
  std::thread([shared, work = std::move(work)] {
    Result result = work([shared] { return shared->stopped.load(); });
    const std::lock_guard<std::mutex> lock(shared->mutex);
    shared->result = std::move(result);
    shared->done.notify_one();
  }).detach();
  std::unique_lock<std::mutex> lock(shared->mutex);
  while (!shared->result) {
    if (stop) {
      shared->stopped = true;
      shared->done.wait_for(lock, std::chrono::milliseconds(stopGraceMs), [&] { return shared->result.has_value(); });
      return std::nullopt;
    }
    shared->done.wait_for(lock, std::chrono::milliseconds(10));
  }
  return std::move(shared->result);
}
