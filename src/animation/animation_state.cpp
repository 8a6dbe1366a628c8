/*
 * Draws at random the hue and shade a beat starts from and moves by; the caller's hue carries over
 * between beats, the shade starts afresh.
 */
#include "animation/animation_state.h"

#include "animation/palette.h"
#include "platform/clock.h"
#include "schedule/beat_schedule.h"

int32_t randomHueStep() {
  const int32_t size = randInt(1, 2);
  const int32_t sign = 1 - 2 * randInt(0, 1);
  return size * 16 * sign;
}

HueState initialHue() {
  HueState hue;
  hue.row = randInt(0, paletteRows - 1);
  hue.step = randomHueStep();
  return hue;
}

void chooseBeatLook(uint8_t fullVariety, uint8_t& paintingIndex, uint8_t& brushIndex, HueState& hue) {
  if (fullVariety == 1) {
    paintingIndex = static_cast<uint8_t>(randInt(0, paintingKindCount - 1));
    brushIndex = static_cast<uint8_t>(randInt(0, brushCount - 1));
    hue.row = randInt(0, paletteRows - 1);
    hue.step = 64;  // a fixed third of the colour wheel
  } else {
    // Uses the finished beat's step, so it must come before the redraw; adding paletteRows keeps
    // row 5 with step -16 from going negative.
    hue.row = (hue.row + hue.step + paletteRows) % paletteRows;
    hue.step = randomHueStep();
  }
}

ShadeState chooseBeatShade() {
  ShadeState shade;
  shade.column = randInt(0, 62);
  // Column 10 moves by 21 to 31 and ends at 31 to 41; every end stays within 0 to 62.
  shade.change = shade.column <= 31 ? randInt(31 - shade.column, 31) : randInt(-31, 0);
  return shade;
}
