#include "animation/animation_state.h"

#include "animation/beat_animation.h"
#include "animation/palette.h"
#include "platform/clock.h"
#include "schedule/beat_schedule.h"

int32_t hueState[2];
int32_t shadeState[2];
float scaleState[2];
float rotationState[2];
float orbitState[2];

int32_t randomHueStep() {
  const int32_t size = randInt(1, 2);
  const int32_t sign = 1 - 2 * randInt(0, 1);
  return size * 16 * sign;
}

void initAnimationState() {
  scaleState[0] = scaleState[1] = 0;
  rotationState[0] = rotationState[1] = 0;
  orbitState[0] = orbitState[1] = 0;
  hueState[0] = randInt(0, paletteRows - 1);
  hueState[1] = randomHueStep();
}

void chooseBeatLook(uint8_t fullVariety, uint8_t& paintingIndex, uint8_t& brushIndex) {
  if (fullVariety == 1) {
    paintingIndex = static_cast<uint8_t>(randInt(0, paintingKindCount - 1));
    brushIndex = static_cast<uint8_t>(randInt(0, brushCount - 1));
    hueState[0] = randInt(0, paletteRows - 1);
    hueState[1] = 64;  // a fixed third of the colour wheel
  } else {
    hueState[0] = (hueState[0] + hueState[1] + paletteRows) % paletteRows;
    hueState[1] = randomHueStep();
  }
}

void chooseBeatShade() {
  shadeState[0] = randInt(0, 62);
  if (shadeState[0] <= 31) {
    shadeState[1] = randInt(31 - shadeState[0], 31);
  } else {
    shadeState[1] = randInt(-31, 0);
  }
}
