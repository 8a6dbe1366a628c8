#pragma once
// Schedules that take over from one another while a song plays: a first schedule made from the
// song's opening starts the picture, and the whole song's schedule takes over at one of its
// section starts, so the change of look falls where the music changes anyway.
//
// Times are schedule times: a record starts where the records before it end (their durations
// summed, a negative duration counting as none, as the player counts them).
#include <cstddef>
#include <cstdint>
#include <optional>

#include "schedule/beat_schedule.h"

// The milliseconds from the schedule's start to the start of record `index`.
int64_t scheduleMillisBefore(const BeatSchedule& schedule, size_t index);

// The schedule carried on to at least `totalMs`: its last section (from its last section mark,
// or its last 16 records when that is shorter than four records or unmarked) repeated, each
// repetition starting a section of its own. An empty schedule stays empty.
BeatSchedule carriedOnTo(BeatSchedule schedule, int64_t totalMs);

// The schedule to play from record `next` of `playing` on, now that `better` has come: the
// records of `playing` up to the first section start of `better` at or after where record `next`
// starts (the record that straddles it cut short there), then `better`'s records from that section
// on. Records before `next` are those of `playing`, unchanged. None when `better` has no section
// start that late.
std::optional<BeatSchedule> splicedAtSection(const BeatSchedule& playing, size_t next, const BeatSchedule& better);
