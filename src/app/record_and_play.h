#pragma once
// The recorder's program: records the song (asked for in the described dialog when empty), then
// plays that song from its start with the beats just recorded, then the idle loop. Ends with
// quit: the recorder's, the player's or the idle loop's.
#include <string>

#include "platform/outcome.h"

Outcome recordAndPlay(const std::string& song);
