#pragma once
// 192 hues (rows) by 63 shades (columns: dark, the pure hue at 31, light).
#include <cstdint>

constexpr int paletteRows = 192;
constexpr int paletteColumns = 63;
extern uint8_t paletteRed[paletteRows][paletteColumns];
extern uint8_t paletteGreen[paletteRows][paletteColumns];
extern uint8_t paletteBlue[paletteRows][paletteColumns];

void buildPalette();
