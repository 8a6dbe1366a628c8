#pragma once
// Reading a made image back as straight-alpha 0xAARRGGBB pixels, for tools and tests that look at
// what the program drew. Exact for every image the program makes: each is either white with an
// alpha, or has only fully opaque and fully transparent pixels.
#include <cstddef>  // before the canvas headers, which use size_t
#include <cstdint>

#include "platform/canvas/image.h"

uint32_t imagePixel(const Image& image, int x, int y);
