#pragma once
// The rim overlay (element 0) and the six fade veils (1 to 6), drawn at start-up on a canvas of
// their own and taken from it as images.
#include <array>

#include "platform/canvas/canvas.h"
#include "platform/graphics.h"

using VeilImages = std::array<ImagePtr, 7>;

// A white image whose alpha is the red of the canvas's rectangle (size first, then position),
// with its handle at its centre.
ImagePtr grabAlphaMask(const Canvas& canvas, int width, int height, int x, int y);
// The canvas's rectangle with exact opaque black made fully transparent, handle at its centre.
ImagePtr grabBlackKeyed(const Canvas& canvas, int width, int height, int x, int y);
// Draws the seven veils in order on the canvas (screenSize square, its drawing state carried from
// one picture to the next). With `waitMessage` the window shows the rim picture with the wait
// message right after the rim overlay is made.
VeilImages makeVeilImages(Canvas& canvas, int faintLevel, bool waitMessage = true);
