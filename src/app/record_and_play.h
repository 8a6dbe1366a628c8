#pragma once
// The recorder's program: records the song (asked for in the described dialog when empty), then
// plays that song from its start with the beats just recorded, then the idle loop.
#include <string>

void recordAndPlay(const std::string& song);
