#pragma once
// The beats of a song that has no beat script beside it.
#include <cstdint>
#include <string>

#include "schedule/beat_schedule.h"

// The schedule the analysis makes from the song's music, taken from the cache when it was made
// before (see autoscript/schedule_cache.h). Should the analysis fail, steady 120 BPM beats for
// the song's length, each choosing its painting at random.
BeatSchedule automaticScheduleFor(const std::string& songPath, int64_t songMillis);
