#include "platform/clock.h"

#include <random>

#include "platform/backend.h"

int32_t millisecs() { return backend().clock(); }

struct Timer {
  int32_t start;
  int32_t period;
  int64_t ticksSeen;  // ticks counted at the previous wait
};

TimerPtr createTimer(float rate) {
  int period = rate > 0 ? static_cast<int>(1000.0f / rate) : 16;
  if (period < 1) period = 1;
  return std::make_shared<Timer>(Timer{backend().clock(), period, 0});
}

void waitTimer(const TimerPtr& timer) {
  Backend& b = backend();
  auto ticksAt = [&](int32_t now) {
    return static_cast<int64_t>(static_cast<uint32_t>(elapsedMillis(timer->start, now))) / timer->period;
  };
  int64_t ticks = ticksAt(b.clock());
  if (ticks <= timer->ticksSeen) {
    int64_t next = (timer->ticksSeen + 1) * timer->period;
    b.sleepUntil(static_cast<int32_t>(static_cast<uint32_t>(timer->start) + static_cast<uint32_t>(next)));
    ticks = ticksAt(b.clock());
  } else {
    b.pumpEvents();
  }
  timer->ticksSeen = ticks;  // ticks missed meanwhile are not made up
}

namespace {
// The program's one generator: the 32-bit Mersenne Twister (MT19937), with our own mapping to
// ranges so that a seed gives the same draws with every standard library.
std::mt19937& generator() {
  static std::mt19937 g(5489u);
  return g;
}
}  // namespace

void seedRandom(int32_t seed) { generator().seed(static_cast<uint32_t>(seed)); }

int randInt(int lo, int hi) {
  if (hi < lo) return lo;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  // Rejection sampling keeps every value equally likely.
  uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t draw;
  do {
    draw = generator()();
  } while (draw >= limit);
  return static_cast<int>(lo + static_cast<int64_t>(draw % span));
}

float randFloat() { return static_cast<float>(generator()() >> 8) * (1.0f / 16777216.0f); }
