// Placeholder until the palette is built.
#include "animation/palette.h"

uint8_t paletteRed[paletteRows][paletteColumns];
uint8_t paletteGreen[paletteRows][paletteColumns];
uint8_t paletteBlue[paletteRows][paletteColumns];

void buildPalette() {}
