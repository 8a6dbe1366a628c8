// The beat script of the song: one record per beat, each chosen to suit what the music does on
// that beat, 16 records per section so the player's veil change falls on every section change.
#pragma once

#include <cstdint>

#include "schedule/beat_schedule.h"

namespace songmaker {

enum Painting : std::uint8_t { kZoom = 0, kPulseRing = 1, kBloomRing = 2, kSpiralBurst = 3, kFlashes = 4 };
enum Brush : std::uint8_t { kCircle = 0, kSquare = 1, kStar = 2, kRing = 3, kFrame = 4, kTriangles = 5, kDots = 6 };
static_assert(kFlashes + 1 == paintingKindCount && kDots + 1 == brushCount);

BeatSchedule planBeats();

}  // namespace songmaker
