#pragma once
// Reading a made image back as straight-alpha 0xAARRGGBB pixels, for tools and tests that look at
// what the program drew. Exact for every image the program makes: each is either white with an
// alpha, or has only fully opaque and fully transparent pixels. A fully transparent pixel has no
// colour left once stored premultiplied and reads as 0x00000000.
#include <cstddef>
#include <cstdint>

#include "platform/canvas/image.h"

uint32_t imagePixel(const Image& image, int x, int y);
