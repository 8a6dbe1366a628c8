#pragma once
// The beats of a song that has no beat script beside it.
#include <cstdint>
#include <string>

#include "schedule/beat_schedule.h"

// A stand-in until the beats are found in the music itself: a steady 120 BPM for the song's
// length, each beat choosing its painting at random.
BeatSchedule automaticScheduleFor(const std::string& songPath, int64_t songMillis);
