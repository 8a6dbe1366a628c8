/*
 * Prints the delay of the pending character and frees the probe for the next.
 */
#include "platform/sdl/key_latency.h"

#include <time.h>

#include <cstdlib>
#include <cstring>

#include "platform/program_name.h"

KeyLatencyProbe::KeyLatencyProbe() {
  const char* value = std::getenv("KALVORA_KEY_LATENCY");
  if (value != nullptr && std::strcmp(value, "1") == 0) out_ = stderr;
}

// Needs a pending character; charQueued sets one only when out_ is there.
void KeyLatencyProbe::report(uint32_t nowTicks) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  long long micros = static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
  // Ticks wrap after 49 days; the difference is taken modulo 2^32 like every other.
  std::fprintf(out_, "%s: key latency %d ms (char %d, clock read at %lld us)\n", programName(),
               static_cast<int32_t>(nowTicks - pendingTicks_), pendingChar_, micros);
  std::fflush(out_);
  // Until this is cleared, charQueued ignores further characters.
  pending_ = false;
}
