// The two ways a drawing in the back buffer becomes an image with an alpha channel.
#include "images/veil_images.h"

namespace {
// Grabbed pixels are always opaque, so only their colour carries information.
template <typename Convert>
ImagePtr grabConverted(int width, int height, int x, int y, Convert convert) {
  PixmapPtr grabbed = grabPixmap(x, y, width, height);
  PixmapPtr converted = createPixmap(width, height);
  // Row by row: the result is the same in any order, and rows are what memory holds together.
  for (int py = 0; py < height; ++py) {
    for (int px = 0; px < width; ++px) {
      writePixel(converted, px, py, convert(readPixel(grabbed, px, py)));
    }
  }
  return imageFromPixmap(converted);
}
}  // namespace

ImagePtr grabAlphaMask(int width, int height, int x, int y) {
  return grabConverted(width, height, x, y, [](uint32_t argb) {
    uint32_t red = (argb >> 16) & 0xFFu;
    return (red << 24) + 0x00FFFFFFu;
  });
}

ImagePtr grabBlackKeyed(int width, int height, int x, int y) {
  return grabConverted(width, height, x, y, [](uint32_t argb) {
    return argb == 0xFF000000u ? 0x00000000u : argb;
  });
}
