/*
 * Prints one timing line to stderr for each distinct moment, when the environment asks for it.
 */
#include "platform/startup_log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/program_name.h"

namespace {
// Taken while the program is being initialised, before main: the earliest moment its own code sees.
const auto processStart = std::chrono::steady_clock::now();

bool enabled() {
  // Evaluated once, on the first call, so later changes to the variable have no effect.
  static const bool on = [] {
    const char* value = std::getenv("KALVORA_STARTUP_LOG");
    return value != nullptr && *value != '\0' && std::string(value) != "0";
  }();
  return on;
}
}  // namespace

void noteStartupMoment(const char* moment) {
  if (!enabled()) return;
  static std::set<std::string> noted;
  // insert gives false in second for a moment already noted, so repeats print nothing.
  if (!noted.insert(moment).second) return;
  using namespace std::chrono;
  // The steady clock keeps this interval free of wall-clock adjustments.
  const double sinceStart = duration<double, std::milli>(steady_clock::now() - processStart).count();
  const double wallClock = duration<double>(system_clock::now().time_since_epoch()).count();
  std::fprintf(stderr, "%s: start-up %s after %.2f ms, wall clock %.6f\n", programName(), moment, sinceStart, wallClock);
}
