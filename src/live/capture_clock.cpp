#include "live/capture_clock.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double slopeWindowMs = 10000.0;
constexpr double positionWindowMs = 1000.0;
// A slope from less than this much audio is mostly the hand-overs' jitter.
constexpr double leastSpanForSlopeMs = 2000.0;
}  // namespace

void CaptureClock::blockArrived(uint64_t framesBefore, uint64_t frames, int32_t clock) {
  if (!started_) {
    firstClock_ = clock;
    started_ = true;
  }
  const double now = unwrap(clock);
  recent_.push_back({now, static_cast<double>(framesBefore + frames) * 1000.0 / rate_});
  while (recent_.front().clock < now - slopeWindowMs) recent_.pop_front();
  fitSlope();
  double earliest = recent_.back().clock - slope_ * recent_.back().captured;
  for (auto a = recent_.rbegin(); a != recent_.rend() && a->clock >= now - positionWindowMs; ++a)
    earliest = std::min(earliest, a->clock - slope_ * a->captured);
  intercept_ = earliest;
}

void CaptureClock::fitSlope() {
  const Arrival& first = recent_.front();
  if (recent_.back().captured - first.captured < leastSpanForSlopeMs) return;
  // Least squares over the window, relative to its first arrival for precision.
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (const Arrival& a : recent_) {
    const double x = a.captured - first.captured, y = a.clock - first.clock;
    sx += x, sy += y, sxx += x * x, sxy += x * y;
  }
  const auto n = static_cast<double>(recent_.size());
  const double denominator = n * sxx - sx * sx;
  // A device far off the clock is not a drift but a stall: the slope stays within 10 %.
  if (denominator > 0) slope_ = std::clamp((n * sxy - sx * sy) / denominator, 0.9, 1.1);
}

double CaptureClock::unwrap(int32_t clock) const {
  // Differences modulo 2^32 stay right for 24 days either way of the first block.
  return static_cast<int32_t>(static_cast<uint32_t>(clock) - static_cast<uint32_t>(firstClock_));
}

int32_t CaptureClock::wrap(double unwrapped) const {
  return static_cast<int32_t>(static_cast<uint32_t>(firstClock_) +
                              static_cast<uint32_t>(static_cast<int64_t>(std::llround(unwrapped))));
}
