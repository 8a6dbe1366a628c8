#pragma once
// A drawable picture, stored premultiplied. An image that is white everywhere is kept as its
// alpha channel only (all brushes and veils are), which is what the hot path draws fastest.
#include <cstdint>
#include <vector>

#include "platform/canvas/pixmap.h"

struct Image {
  int width = 0;
  int height = 0;
  float handleX = 0;  // the point placed at drawImage's (x, y)
  float handleY = 0;
  bool alphaOnly = false;
  std::vector<uint8_t> alpha;     // alphaOnly: one byte per texel
  std::vector<uint32_t> texels;   // otherwise: premultiplied 0xAARRGGBB
};

// Makes an image of the pixmap (its alpha used unchanged); handle at the centre when midHandle.
Image makeImage(const Pixmap& pixmap, bool midHandle);
