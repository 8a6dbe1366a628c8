// A ring at a fixed radius whose copies grow, quickly at first. It picks no angle of its own: it
// blooms where the last pulsing ring or spiral left its start angle.
#include <cmath>

#include "animation/beat_animation.h"
#include "animation/copy_drawing.h"
#include "animation/painting_kinds.h"
#include "images/screen.h"
#include "platform/clock.h"

void setUpBloomRing() { chooseCopies(4, 8); }

void bloomRing(const ImagePtr& brush, float t) {
  const float s = static_cast<float>(0.1f + 1.15f * std::sqrt(static_cast<double>(t)));
  setCopyScale(s);
  const float radius = 0.6f * screenCenter;
  for (int i = 0; i < copyCount; ++i) {
    orbitState[1] = orbitState[0] + static_cast<float>(i * copySpacing);
    setCopyRotation(orbitState[1]);
    drawCopyAround(brush, radius, orbitState[1]);
  }
}
