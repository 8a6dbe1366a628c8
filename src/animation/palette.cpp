// Rows go once around the colour wheel in six segments of 32; columns darken or lighten the row's
// pure hue by 8 per column, each channel clamped on its own.
#include "animation/palette.h"

#include <algorithm>

namespace {
constexpr int centre = 31;
constexpr int segmentRows = 32;

void setCentre(Palette& p, int row, int red, int green, int blue) {
  p.red[row][centre] = static_cast<uint8_t>(red);
  p.green[row][centre] = static_cast<uint8_t>(green);
  p.blue[row][centre] = static_cast<uint8_t>(blue);
}

void shadeChannel(uint8_t (&channel)[paletteColumns]) {
  const int v = channel[centre];
  for (int j = 1; j <= centre; ++j) {
    channel[centre - j] = static_cast<uint8_t>(std::max(0, v - 8 * j));
    channel[centre + j] = static_cast<uint8_t>(std::min(255, v + 8 * j));
  }
}
}  // namespace

Palette buildPalette() {
  Palette p;
  // A rising channel stops at 248 and a falling one at 7, so each segment ends one step short of
  // the next segment's pure hue.
  for (int i = 0; i < segmentRows; ++i) {
    setCentre(p, 0 * segmentRows + i, 255, 8 * i, 0);
    setCentre(p, 1 * segmentRows + i, 255 - 8 * i, 255, 0);
    setCentre(p, 2 * segmentRows + i, 0, 255, 8 * i);
    setCentre(p, 3 * segmentRows + i, 0, 255 - 8 * i, 255);
    setCentre(p, 4 * segmentRows + i, 8 * i, 0, 255);
    setCentre(p, 5 * segmentRows + i, 255, 0, 255 - 8 * i);
  }
  for (int row = 0; row < paletteRows; ++row) {
    shadeChannel(p.red[row]);
    shadeChannel(p.green[row]);
    shadeChannel(p.blue[row]);
  }
  return p;
}
