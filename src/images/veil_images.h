#pragma once
// The rim overlay (element 0) and the six fade veils (1 to 6), drawn at start-up.
#include <array>
#include <cstdint>

#include "platform/graphics.h"

extern std::array<ImagePtr, 7> veilImages;
extern int32_t veilIndex;  // 1 to 6, the fade veil in use

// A white image whose alpha is the red of the back buffer's rectangle (size first, then position).
ImagePtr grabAlphaMask(int width, int height, int x, int y);
// The back buffer's rectangle with exact opaque black made fully transparent.
ImagePtr grabBlackKeyed(int width, int height, int x, int y);
// Draws the seven veils in order and shows the wait message right after the rim overlay.
void makeVeilImages(int faintLevel);
