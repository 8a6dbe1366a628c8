#include "platform/playback_clock.h"

#include "platform/clock.h"

int32_t playbackMillis() { return millisecs(); }
