#pragma once
// Opt-in diagnostic of the beat schedule: with KALVORA_BEAT_LOG=path (a relative one from where the
// program was started), the player writes one line per beat to that file,
// "index,beatStart,expected,entered": the beat's start as the player set it, the start the
// schedule asks for (the first beat's start plus the durations before), and the clock when the
// player reached the beat. Without the variable nothing is opened or written.
#include <cstdint>

void logBeatStart(int32_t index, int32_t beatStart, int32_t expected, int32_t entered);
