#pragma once
// The millisecond clock, the periodic frame timer and the program's one random generator.
#include <cstdint>
#include <memory>

// Signed 32-bit milliseconds; take differences modulo 2^32 (see elapsedMillis).
int32_t millisecs();
// to - from modulo 2^32, as a signed difference.
inline int32_t elapsedMillis(int32_t from, int32_t to) {
  return static_cast<int32_t>(static_cast<uint32_t>(to) - static_cast<uint32_t>(from));
}

struct Timer;
using TimerPtr = std::shared_ptr<Timer>;
// A timer ticking every trunc(1000 / rate) ms from now.
TimerPtr createTimer(float rate);
// Blocks, pumping events, until at least one tick came since the previous wait; missed ticks are not made up.
void waitTimer(const TimerPtr& timer);

void seedRandom(int32_t seed);
// Uniform over lo..hi, both included.
int randInt(int lo, int hi);
// Uniform in [0, 1).
float randFloat();
