#pragma once
// The beats of a song that has no beat script beside it.
#include <cstdint>
#include <string>

#include "autoscript/song_file_schedule.h"
#include "schedule/beat_schedule.h"

// The schedule the analysis makes from the song's music, taken from the cache when it was made
// before (see autoscript/schedule_cache.h). Should the analysis fail, steady 120 BPM beats for
// the song's length, each choosing its painting at random.
BeatSchedule automaticScheduleFor(const std::string& songPath, int64_t songMillis);

// The analysis' schedule, or when it failed (said in one line on stderr) the steady beats.
BeatSchedule scheduleOrSteady(ScheduleResult made, const std::string& songPath, int64_t songMillis);
