/*
 * Asks the window for a white frame when a beat starts, while the switch is on.
 */
#include "player/sync_mark.h"

#include <cstdlib>
#include <optional>

#include "platform/window.h"

namespace {
std::optional<bool> switchedOn;
}

bool syncMarksOn() {
  if (!switchedOn) {
    const char* value = std::getenv("KALVORA_SYNC_MARK");
    // Only the first character counts: 1 is on, 01 is off.
    switchedOn = value != nullptr && *value != '\0' && *value != '0';
  }
  return *switchedOn;
}

void setSyncMarks(bool on) { switchedOn = on; }

void markBeatStart() {
  if (syncMarksOn()) markNextFrame();
}

void endBeatMark() {
  if (syncMarksOn()) markNextFrame(false);
}
