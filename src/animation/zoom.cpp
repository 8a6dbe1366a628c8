// One copy at the centre that grows from a quarter to four times its size, fast at first, while
// it turns by up to half a turn either way.
#include <cmath>

#include "animation/beat_animation.h"
#include "animation/copy_drawing.h"
#include "animation/painting_kinds.h"
#include "images/screen.h"
#include "platform/clock.h"

void setUpZoom() {
  rotationState[0] = static_cast<float>(randInt(0, 180));
  rotationState[1] = static_cast<float>(randInt(-180, 180));
}

void zoom(const ImagePtr& brush, float t) {
  const float s = static_cast<float>(0.25f + 3.75f * std::sqrt(static_cast<double>(t)));
  setCopyScale(s);
  setCopyRotation(rotationState[0] + t * rotationState[1]);
  drawCopy(brush, screenCenter, screenCenter);
}
