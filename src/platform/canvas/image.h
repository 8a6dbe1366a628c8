#pragma once
// A drawable picture, stored premultiplied. An image that is white everywhere is kept as its
// alpha channel only (all brushes and veils are), which is what the hot path draws fastest.
#include <cstdint>
#include <vector>

#include "platform/canvas/pixmap.h"

// Texels [first, end) of one image row that are not fully transparent; end == first when none.
struct RowExtent {
  int first = 0;
  int end = 0;
};

struct Image {
  int width = 0;
  int height = 0;
  float handleX = 0;  // the point placed at drawImage's (x, y)
  float handleY = 0;
  bool alphaOnly = false;
  std::vector<uint8_t> alpha;     // alphaOnly: one byte per texel
  std::vector<uint32_t> texels;   // otherwise: premultiplied 0xAARRGGBB

  // For drawing: the same texels surrounded by a transparent border of imageBorder texels, so
  // that bilinear sampling just outside the image reads zeros instead of testing bounds.
  static constexpr int imageBorder = 2;
  int paddedStride = 0;  // width + 2 * imageBorder
  std::vector<uint8_t> paddedAlpha;
  std::vector<uint32_t> paddedTexels;
  // Per row: its non-transparent texels, and the runs of them (run starts and ends in turn;
  // short transparent gaps are merged into the runs around them).
  std::vector<RowExtent> rowExtents;
  std::vector<int> runOffsets;  // row j's runs are runs[runOffsets[j] .. runOffsets[j + 1])
  std::vector<RowExtent> runs;
};

// Makes an image of the pixmap (its alpha used unchanged); handle at the centre when midHandle.
Image makeImage(const Pixmap& pixmap, bool midHandle);

// The image's texels as plain 0xAARRGGBB with straight alpha (transparent texels 0x00000000),
// for dumping brushes and veils to files.
Pixmap pixmapFromImage(const Image& image);
