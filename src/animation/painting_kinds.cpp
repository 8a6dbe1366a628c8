#include "animation/painting_kinds.h"

#include "platform/clock.h"

int32_t copyCount = 0;
int32_t copySpacing = 0;
float flashRadius = 0;
int32_t subStart = 0;
float subLength = 0;

void chooseCopies(int fewest, int most) {
  copyCount = randInt(fewest, most);
  // Whole degrees: with 7 or 11 copies the ring leaves a wider gap before the first copy.
  copySpacing = 360 / copyCount;
}

void setUpPainting(int kind, float duration, int32_t beatStartTime) {
  switch (kind) {
    case zoomPainting: setUpZoom(); break;
    case pulseRingPainting: setUpPulseRing(); break;
    case bloomRingPainting: setUpBloomRing(); break;
    case spiralBurstPainting: setUpSpiralBurst(); break;
    case flashesPainting: setUpFlashes(duration, beatStartTime); break;
    default: break;
  }
}

void paintCopies(int kind, const ImagePtr& brush, float t) {
  switch (kind) {
    case zoomPainting: zoom(brush, t); break;
    case pulseRingPainting: pulseRing(brush, t); break;
    case bloomRingPainting: bloomRing(brush, t); break;
    case spiralBurstPainting: spiralBurst(brush, t); break;
    case flashesPainting: flashes(brush); break;
    default: break;
  }
}
