#include "live/capture_clock.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double windowMs = 1000.0;
}

void CaptureClock::blockArrived(uint64_t framesBefore, uint64_t frames, int32_t clock) {
  if (!started_) {
    firstClock_ = clock;
    started_ = true;
  }
  const double unwrapped = unwrap(clock);
  const double capturedMs = static_cast<double>(framesBefore + frames) * 1000.0 / rate_;
  recent_.push_back({unwrapped, unwrapped - capturedMs});
  while (recent_.front().clock < unwrapped - windowMs) recent_.pop_front();
  offset_ = std::min_element(recent_.begin(), recent_.end(), [](const Arrival& a, const Arrival& b) {
              return a.offset < b.offset;
            })->offset;
}

double CaptureClock::unwrap(int32_t clock) const {
  // Differences modulo 2^32 stay right for 24 days either way of the first block.
  return static_cast<int32_t>(static_cast<uint32_t>(clock) - static_cast<uint32_t>(firstClock_));
}

int32_t CaptureClock::wrap(double unwrapped) const {
  return static_cast<int32_t>(static_cast<uint32_t>(firstClock_) +
                              static_cast<uint32_t>(static_cast<int64_t>(std::llround(unwrapped))));
}
