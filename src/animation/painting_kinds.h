#pragma once
// The five ways a beat places copies of its brush about the window centre. Each kind has a set-up,
// run once when the beat begins, and a drawing step, run in every frame between the veil and the
// rim overlay with the beat's progress t (0 at its start, 1 at its end).
#include <cstdint>

#include "platform/graphics.h"
#include "schedule/beat_schedule.h"

enum PaintingKind : int {
  zoomPainting,
  pulseRingPainting,
  bloomRingPainting,
  spiralBurstPainting,
  flashesPainting,
};
static_assert(flashesPainting + 1 == paintingKindCount);

// Kept for one beat by the kinds that use them.
extern int32_t copyCount;    // copies per frame (rings and spiral)
extern int32_t copySpacing;  // whole degrees between neighbouring copies
extern float flashRadius;    // distance of the flash from the centre, a fraction of screenCenter
extern int32_t subStart;     // millisecs time at which the current flash's sub-beat began
extern float subLength;      // milliseconds per sub-beat

void setUpZoom();
void zoom(const ImagePtr& brush, float t);
void setUpPulseRing();
void pulseRing(const ImagePtr& brush, float t);
void setUpBloomRing();
void bloomRing(const ImagePtr& brush, float t);
void setUpSpiralBurst();
void spiralBurst(const ImagePtr& brush, float t);
// The flashes keep their own clock of sub-beats, counted from the beat's start time.
void setUpFlashes(float duration, int32_t beatStartTime);
void flashes(const ImagePtr& brush);

// Chooses how many copies a ring gets and how far apart they stand.
void chooseCopies(int fewest, int most);

// kind must be one of the five.
void setUpPainting(int kind, float duration, int32_t beatStartTime);
void paintCopies(int kind, const ImagePtr& brush, float t);
