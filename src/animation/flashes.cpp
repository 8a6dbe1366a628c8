// One radially standing copy at a time, painted additively in the first half of each sub-beat of
// about 100 ms, jumping 90 to 150 degrees on for the next. Under the veils each flash piles up
// brightness for a few frames and then fades.
#include <cstdint>
#include <limits>

#include "animation/beat_animation.h"
#include "animation/copy_drawing.h"
#include "animation/painting_kinds.h"
#include "animation/palette.h"
#include "images/screen.h"
#include "platform/clock.h"
#include "platform/playback_clock.h"

namespace {
void chooseFlashPlacement() {
  flashRadius = 0.2f + 0.6f * randFloat();
  scaleState[0] = 0.2f + 0.8f * randFloat();
}
}  // namespace

void setUpFlashes(float duration, int32_t beatStartTime) {
  chooseFlashPlacement();
  rotationState[0] = static_cast<float>(randInt(-180, 180));
  shadeState[0] = randInt(31, 62);  // the pure hue or lighter, for the whole beat
  subStart = beatStartTime;
  // Whole milliseconds in 64 bits: a duration near the 32-bit limit still divides safely.
  const int64_t subBeats = static_cast<int64_t>(duration) / 100;
  // A beat shorter than 100 ms is one sub-beat that never ends within it.
  subLength = subBeats > 0 ? duration / static_cast<float>(subBeats)
                           : std::numeric_limits<float>::infinity();
}

void flashes(const ImagePtr& brush) {
  const float k = static_cast<float>(elapsedMillis(subStart, playbackMillis())) / subLength;
  if (k < 0.5f) {
    setCopyBlend(lightBlend);
    const int row = hueState[0];
    const int column = shadeState[0];
    setCopyColor(paletteRed[row][column], paletteGreen[row][column], paletteBlue[row][column]);
    setCopyScale(scaleState[0]);
    setCopyRotation(rotationState[0]);
    drawCopyAround(brush, flashRadius * screenCenter, rotationState[0]);
    setCopyBlend(alphaBlend);
  } else if (k >= 1) {
    chooseFlashPlacement();
    rotationState[0] = rotationState[0] + static_cast<float>(randInt(90, 150));
    subStart = playbackMillis();
  }
}
