#pragma once
// The clock the picture keeps time by. While a song plays, the picture follows the sound as it is
// heard, not the wall clock: a gap in the sound holds the picture with it, and each song's beats
// count from its own first sample. Without a song playing it is the millisecs clock.
#include <cstdint>

// Milliseconds on the millisecs scale (signed 32-bit, differences modulo 2^32).
int32_t playbackMillis();
