/*
 * Reads one pixel from an image's alpha values or its texels, both stored row by row; coordinates
 * outside give 0.
 */
#include "images/image_pixels.h"

#include "platform/canvas/blend.h"

uint32_t imagePixel(const Image& image, int x, int y) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
  const size_t at = static_cast<size_t>(y) * image.width + x;
  if (image.alphaOnly) {
    const uint32_t alpha = image.alpha[at];
    // Alpha 0x80 gives 0x80FFFFFF, but alpha 0 gives plain 0, the same value as outside the image.
    return alpha == 0 ? 0 : (alpha << 24) | 0x00FFFFFFu;
  }
  return straightArgb(image.texels[at]);
}
