#pragma once
// Steps through the beats in time with the music.
#include <cstdint>
#include <functional>

#include "animation/beat_animation.h"  // beatStart, which the player sets before each beat
#include "schedule/beat_schedule.h"

extern int32_t beatOverrun;  // how much longer than its duration the previous beat took

void nextVeil();
void playBeats();

// How one beat is animated: animateBeat, or a stand-in with its timing.
using BeatAnimator = std::function<void(uint8_t fullVariety, float duration, uint8_t paintingIndex,
                                        uint8_t brushIndex)>;
// Asked before each beat with the index of the beat about to start and the schedule being
// played: it may change the records from that index on (never those before) and then returns
// true. A schedule that comes while the song plays takes over this way.
using ScheduleUpdate = std::function<bool(int32_t next, BeatSchedule& schedule)>;

// The beats already loaded, one after another, then the keys and mouse buttons forgotten.
// With carryPicture the first beat paints over the picture left before it, with a new veil.
void playLoadedBeats(const BeatAnimator& animate, bool carryPicture = false,
                     const std::function<void(int32_t next)>& beforeBeat = {});
// The schedule's beats, one after another, through the beat arrays.
void playSchedule(const BeatSchedule& schedule, const BeatAnimator& animate, bool carryPicture = false,
                  const ScheduleUpdate& update = {});
