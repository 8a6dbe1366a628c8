// Rows go once around the colour wheel in six segments of 32; columns darken or lighten the row's
// pure hue by 8 per column, each channel clamped on its own.
#include "animation/palette.h"

#include <algorithm>

uint8_t paletteRed[paletteRows][paletteColumns];
uint8_t paletteGreen[paletteRows][paletteColumns];
uint8_t paletteBlue[paletteRows][paletteColumns];

namespace {
constexpr int centre = 31;
constexpr int segmentRows = 32;

void setCentre(int row, int red, int green, int blue) {
  paletteRed[row][centre] = static_cast<uint8_t>(red);
  paletteGreen[row][centre] = static_cast<uint8_t>(green);
  paletteBlue[row][centre] = static_cast<uint8_t>(blue);
}

void shadeChannel(uint8_t (&channel)[paletteColumns]) {
  const int v = channel[centre];
  for (int j = 1; j <= centre; ++j) {
    channel[centre - j] = static_cast<uint8_t>(std::max(0, v - 8 * j));
    channel[centre + j] = static_cast<uint8_t>(std::min(255, v + 8 * j));
  }
}
}  // namespace

void buildPalette() {
  // A rising channel stops at 248 and a falling one at 7, so each segment ends one step short of
  // the next segment's pure hue.
  for (int i = 0; i < segmentRows; ++i) {
    setCentre(0 * segmentRows + i, 255, 8 * i, 0);
    setCentre(1 * segmentRows + i, 255 - 8 * i, 255, 0);
    setCentre(2 * segmentRows + i, 0, 255, 8 * i);
    setCentre(3 * segmentRows + i, 0, 255 - 8 * i, 255);
    setCentre(4 * segmentRows + i, 8 * i, 0, 255);
    setCentre(5 * segmentRows + i, 255, 0, 255 - 8 * i);
  }
  for (int row = 0; row < paletteRows; ++row) {
    shadeChannel(paletteRed[row]);
    shadeChannel(paletteGreen[row]);
    shadeChannel(paletteBlue[row]);
  }
}
