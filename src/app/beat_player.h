#pragma once
// Steps through the beats in time with the music.
#include <cstdint>

extern int32_t beatStart;    // the millisecs time the current beat counts from
extern int32_t beatOverrun;  // how much longer than its duration the previous beat took

void nextVeil();
void playBeats();
