#include "platform/sdl/termination_signals.h"

#include <signal.h>

#include <atomic>

namespace {
// Lock-free, so that the handler may touch it.
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

void count(int) { received.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

void installTerminationHandlers() {
  struct sigaction action = {};
  action.sa_handler = count;
  sigemptyset(&action.sa_mask);
  // A read or a wait that the signal happens to break into goes on; the count is what answers.
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

int terminationSignalCount() { return received.load(std::memory_order_relaxed); }
