// Copies that fly straight out from the centre to the rim while the ring they form turns in whole
// degrees and all of them turn alike.
#include "animation/beat_animation.h"
#include "animation/copy_drawing.h"
#include "animation/painting_kinds.h"
#include "images/screen.h"
#include "platform/clock.h"

void setUpSpiralBurst() {
  chooseCopies(3, 12);
  scaleState[0] = 0.1f;
  scaleState[1] = 0.2f + 0.7f * randFloat();
  rotationState[0] = static_cast<float>(randInt(0, 180));
  rotationState[1] = static_cast<float>(randInt(-360, 360));
  orbitState[0] = static_cast<float>(randInt(-180, 180));
  orbitState[1] = static_cast<float>(randInt(-180, 180));
}

void spiralBurst(const ImagePtr& brush, float t) {
  const float s = scaleState[0] + t * scaleState[1];
  setCopyScale(s);
  setCopyRotation(rotationState[0] + t * rotationState[1]);
  int a = static_cast<int>(orbitState[0] + t * orbitState[1]);
  const float r = t * screenCenter;
  for (int i = 0; i < copyCount; ++i) {
    drawCopyAround(brush, r, a);
    a = a + copySpacing;
  }
}
