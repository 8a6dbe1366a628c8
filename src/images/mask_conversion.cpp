// The two ways a drawing on a canvas becomes an image with an alpha channel.
#include "images/veil_images.h"

namespace {
// Grabbed pixels are always opaque, so only their colour carries information.
template <typename Convert>
ImagePtr grabConverted(const Canvas& canvas, int width, int height, int x, int y, Convert convert) {
  Pixmap converted = canvas.grab(x, y, width, height);
  for (uint32_t& pixel : converted.pixels) pixel = convert(pixel);
  return std::make_shared<Image>(makeImage(converted, true));
}
}  // namespace

ImagePtr grabAlphaMask(const Canvas& canvas, int width, int height, int x, int y) {
  return grabConverted(canvas, width, height, x, y, [](uint32_t argb) {
    uint32_t red = (argb >> 16) & 0xFFu;
    return (red << 24) + 0x00FFFFFFu;
  });
}

ImagePtr grabBlackKeyed(const Canvas& canvas, int width, int height, int x, int y) {
  return grabConverted(canvas, width, height, x, y, [](uint32_t argb) {
    return argb == 0xFF000000u ? 0x00000000u : argb;
  });
}
