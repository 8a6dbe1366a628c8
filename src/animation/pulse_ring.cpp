// A ring of radially standing copies that comes in from beyond the rim to 160 pixels and goes out
// again once per beat, shrinking to its base size on the way in.
#include "animation/beat_animation.h"
#include "animation/copy_drawing.h"
#include "animation/painting_kinds.h"
#include "images/degrees.h"
#include "images/screen.h"
#include "platform/clock.h"

void setUpPulseRing() {
  chooseCopies(4, 8);
  scaleState[0] = 1 + 0.5f * randFloat();
  orbitState[0] = static_cast<float>(randInt(-180, 180));
}

void pulseRing(const ImagePtr& brush, float t) {
  const float p = static_cast<float>(sinDeg(180 * t));
  scaleState[1] = (2 - p) * scaleState[0];
  setCopyScale(scaleState[1]);
  const float r = (1.5f - p) * screenCenter;
  orbitState[1] = orbitState[0];
  for (int i = 0; i < copyCount; ++i) {
    setCopyRotation(orbitState[1]);
    drawCopyAround(brush, r, orbitState[1]);
    orbitState[1] = orbitState[1] + copySpacing;
  }
}
