/*
 * Keeps the one current backend, not owned here; it must be set before backend() is called, or the
 * program aborts.
 */
#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>

#include "platform/playback_clock.h"
#include "platform/program_name.h"

namespace {
Backend* current = nullptr;
}

void setBackend(Backend* b) {
  current = b;
  resetPlaybackClock();  // a new world's sound and clock
}

Backend& backend() {
  if (current == nullptr) {
    std::fprintf(stderr, "%s: no platform backend has been set\n", programName());
    std::abort();
  }
  return *current;
}
