#include "images/image_pixels.h"

#include <algorithm>

uint32_t imagePixel(const Image& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
  const size_t at = static_cast<size_t>(y) * image.width + x;
  if (image.alphaOnly) return (static_cast<uint32_t>(image.alpha[at]) << 24) | 0x00FFFFFFu;
  const uint32_t premultiplied = image.texels[at];
  const uint32_t alpha = premultiplied >> 24;
  if (alpha == 0) return 0;
  auto straight = [&](int shift) {
    uint32_t c = (premultiplied >> shift) & 0xFFu;
    return std::min<uint32_t>(255, (c * 255 + alpha / 2) / alpha) << shift;
  };
  return (alpha << 24) | straight(16) | straight(8) | straight(0);
}
