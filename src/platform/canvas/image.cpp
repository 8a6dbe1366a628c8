#include "platform/canvas/image.h"

#include <algorithm>

#include "platform/canvas/blend.h"

namespace {

// Transparent gaps shorter than this stay inside a run: a few wasted texels cost less than
// another trip round the run loop.
constexpr int minimumGap = 16;

uint32_t premultiply(uint32_t argb) {
  const uint32_t a = argb >> 24;
  auto channel = [a](uint32_t c) { return c * a / 255; };
  return (a << 24) | (channel((argb >> 16) & 0xFF) << 16) | (channel((argb >> 8) & 0xFF) << 8) |
         channel(argb & 0xFF);
}

void findRuns(Image& image) {
  image.rowExtents.assign(image.height, {});
  image.runOffsets.assign(image.height + 1, 0);
  image.runs.clear();
  for (int j = 0; j < image.height; ++j) {
    image.runOffsets[j] = static_cast<int>(image.runs.size());
    auto opaque = [&](int i) {
      const size_t k = static_cast<size_t>(j) * image.width + i;
      return image.alphaOnly ? image.alpha[k] != 0 : (image.texels[k] >> 24) != 0;
    };
    int i = 0;
    while (i < image.width) {
      while (i < image.width && !opaque(i)) ++i;
      if (i == image.width) break;
      const int start = i;
      int end = i;
      // Extend over texels and over gaps shorter than minimumGap.
      while (i < image.width) {
        if (opaque(i)) {
          end = ++i;
        } else {
          int gapEnd = i;
          while (gapEnd < image.width && !opaque(gapEnd)) ++gapEnd;
          if (gapEnd == image.width || gapEnd - i >= minimumGap) {
            i = gapEnd;
            break;
          }
          i = gapEnd;
        }
      }
      image.runs.push_back({start, end});
    }
    const int count = static_cast<int>(image.runs.size()) - image.runOffsets[j];
    if (count > 0)
      image.rowExtents[j] = {image.runs[image.runOffsets[j]].first, image.runs.back().end};
  }
  image.runOffsets[image.height] = static_cast<int>(image.runs.size());
}

template <typename T>
std::vector<T> withBorder(const std::vector<T>& texels, int width, int height) {
  const int border = Image::imageBorder;
  const int stride = width + 2 * border;
  // A few spare elements at the end let vector loads of neighbouring texels run past the last
  // one without leaving the allocation.
  const size_t slack = 4;
  std::vector<T> padded(static_cast<size_t>(stride) * (height + 2 * border) + slack, T{0});
  for (int j = 0; j < height; ++j)
    std::copy_n(texels.begin() + static_cast<ptrdiff_t>(j) * width, width,
                padded.begin() + static_cast<ptrdiff_t>(j + border) * stride + border);
  return padded;
}

}  // namespace

Image makeImage(const Pixmap& pixmap, bool midHandle) {
  Image image;
  image.width = std::max(pixmap.width, 0);
  image.height = std::max(pixmap.height, 0);
  image.handleX = midHandle ? image.width / 2.0f : 0;
  image.handleY = midHandle ? image.height / 2.0f : 0;
  const size_t count = static_cast<size_t>(image.width) * image.height;
  // A fully transparent texel is the same whatever its colour, so it does not stop an image
  // from being white.
  image.alphaOnly = std::all_of(pixmap.pixels.begin(), pixmap.pixels.begin() + count, [](uint32_t p) {
    return (p & 0xFFFFFFu) == 0xFFFFFFu || (p >> 24) == 0;
  });
  if (image.alphaOnly) {
    image.alpha.resize(count);
    for (size_t k = 0; k < count; ++k) image.alpha[k] = static_cast<uint8_t>(pixmap.pixels[k] >> 24);
    image.paddedAlpha = withBorder(image.alpha, image.width, image.height);
  } else {
    image.texels.resize(count);
    for (size_t k = 0; k < count; ++k) image.texels[k] = premultiply(pixmap.pixels[k]);
    image.paddedTexels = withBorder(image.texels, image.width, image.height);
  }
  image.paddedStride = image.width + 2 * Image::imageBorder;
  findRuns(image);
  return image;
}

Pixmap pixmapFromImage(const Image& image) {
  Pixmap pixmap(image.width, image.height);
  for (size_t k = 0; k < pixmap.pixels.size(); ++k) {
    if (image.alphaOnly) {
      const uint32_t a = image.alpha[k];
      pixmap.pixels[k] = a ? (a << 24) | 0xFFFFFFu : 0;
      continue;
    }
    pixmap.pixels[k] = straightArgb(image.texels[k]);
  }
  return pixmap;
}
