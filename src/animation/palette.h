#pragma once
// 192 hues (rows) by 63 shades (columns: dark, the pure hue at 31, light).
#include <cstdint>

constexpr int paletteRows = 192;
constexpr int paletteColumns = 63;

struct Palette {
  uint8_t red[paletteRows][paletteColumns] = {};
  uint8_t green[paletteRows][paletteColumns] = {};
  uint8_t blue[paletteRows][paletteColumns] = {};
};

Palette buildPalette();
