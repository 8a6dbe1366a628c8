// Drawing images: the handle point lands at (x, y), scale and rotation turn about it. Each
// destination pixel centre is mapped back into the image and sampled bilinearly (texel centres
// at i + 0.5, outside the image transparent). An unscaled, unturned image aligned to whole
// pixels is copied texel for texel instead.
#include <algorithm>
#include <cmath>

#include "platform/canvas/blend.h"
#include "platform/canvas/canvas.h"

namespace {

// Source coordinates step in 32.32 fixed point; the top 8 fraction bits weight the texels.
constexpr int fractionBits = 32;
constexpr double fixedOne = 4294967296.0;
constexpr int weightShift = fractionBits - 8;

struct Tint {
  uint32_t red, green, blue;
};

// One texel sample, premultiplied, after tinting: what a blend mode adds to a pixel.
template <BlendMode Mode>
inline void paint(uint32_t& dst, uint32_t a, uint32_t r, uint32_t g, uint32_t b, const Tint& tint) {
  if constexpr (Mode == alphaBlend) {
    dst = blendAlpha(dst, div255(r * tint.red), div255(g * tint.green), div255(b * tint.blue), a);
  } else if constexpr (Mode == lightBlend) {
    dst = blendLight(dst, div255(r * tint.red), div255(g * tint.green), div255(b * tint.blue));
  } else {
    // Half opaque or more replaces the pixel with the texel's own (unpremultiplied) colour, tinted.
    if (a < 128) return;
    const auto straight = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    dst = opaqueRgb(div255(straight(r) * tint.red), div255(straight(g) * tint.green),
                    div255(straight(b) * tint.blue));
  }
}

// Paints one run of whole texels (no sampling) onto the destination.
template <BlendMode Mode>
void copyRun(const Image& image, size_t texel, uint32_t* dst, int count, const Tint& tint) {
  if (image.alphaOnly) {
    const uint8_t* alpha = image.alpha.data() + texel;
    for (int k = 0; k < count; ++k) paint<Mode>(dst[k], alpha[k], alpha[k], alpha[k], alpha[k], tint);
  } else {
    const uint32_t* texels = image.texels.data() + texel;
    for (int k = 0; k < count; ++k) {
      const uint32_t t = texels[k];
      paint<Mode>(dst[k], t >> 24, channel(t, 16), channel(t, 8), channel(t, 0), tint);
    }
  }
}

// Bilinear mix of four bytes with 8-bit weights; rounds down, so a uniform area stays exact.
inline uint32_t mix(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t wx, uint32_t wy) {
  const uint32_t top = t00 * (256 - wx) + t10 * wx;
  const uint32_t bottom = t01 * (256 - wx) + t11 * wx;
  return (top * (256 - wy) + bottom * wy) >> 16;
}

struct Walk {
  int64_t u, v;    // source position of the first pixel, texel centres at whole numbers
  int64_t du, dv;  // per destination pixel
};

template <BlendMode Mode>
void sampleRun(const Image& image, Walk walk, uint32_t* dst, int count, const Tint& tint) {
  const int border = Image::imageBorder;
  const int stride = image.paddedStride;
  for (int k = 0; k < count; ++k, walk.u += walk.du, walk.v += walk.dv) {
    const int i = static_cast<int>(walk.u >> fractionBits);
    const int j = static_cast<int>(walk.v >> fractionBits);
    const uint32_t wx = static_cast<uint32_t>(walk.u >> weightShift) & 0xFF;
    const uint32_t wy = static_cast<uint32_t>(walk.v >> weightShift) & 0xFF;
    const size_t at = static_cast<size_t>(j + border) * stride + (i + border);
    if (image.alphaOnly) {
      const uint8_t* p = image.paddedAlpha.data() + at;
      const uint32_t a = mix(p[0], p[1], p[stride], p[stride + 1], wx, wy);
      if (a) paint<Mode>(dst[k], a, a, a, a, tint);
    } else {
      const uint32_t* p = image.paddedTexels.data() + at;
      const uint32_t t00 = p[0], t10 = p[1], t01 = p[stride], t11 = p[stride + 1];
      auto mixChannel = [&](int shift) {
        return mix(channel(t00, shift), channel(t10, shift), channel(t01, shift), channel(t11, shift),
                   wx, wy);
      };
      const uint32_t a = mixChannel(24);
      if (a) paint<Mode>(dst[k], a, mixChannel(16), mixChannel(8), mixChannel(0), tint);
    }
  }
}

// The open interval of x where lo < start + x * step < hi, intersected into [first, last).
void narrow(double start, double step, double lo, double hi, double& first, double& last) {
  if (step == 0) {
    if (!(start > lo && start < hi)) last = first;
    return;
  }
  double a = (lo - start) / step, b = (hi - start) / step;
  if (step < 0) std::swap(a, b);
  first = std::max(first, a);
  last = std::min(last, b);
}

}  // namespace

void Canvas::drawImage(const Image& image, float x, float y) {
  if (image.width <= 0 || image.height <= 0 || width_ == 0 || height_ == 0) return;
  if (transform_.isIdentity()) {
    const double left = double{x} - image.handleX, top = double{y} - image.handleY;
    const double limit = 1e9;
    if (left == std::floor(left) && top == std::floor(top) && std::abs(left) < limit &&
        std::abs(top) < limit) {
      copyAligned(image, static_cast<int>(left), static_cast<int>(top));
      return;
    }
  }
  drawSampled(image, x, y);
}

void Canvas::copyAligned(const Image& image, int left, int top) {
  const Tint tint{red_, green_, blue_};
  const int rowFirst = std::max(0, -top), rowEnd = std::min(image.height, height_ - top);
  for (int j = rowFirst; j < rowEnd; ++j) {
    uint32_t* dst = row(j + top);
    for (int r = image.runOffsets[j]; r < image.runOffsets[j + 1]; ++r) {
      const int first = std::max(image.runs[r].first, -left);
      const int end = std::min(image.runs[r].end, width_ - left);
      if (first >= end) continue;
      const size_t texel = static_cast<size_t>(j) * image.width + first;
      switch (blend_) {
        case alphaBlend: copyRun<alphaBlend>(image, texel, dst + left + first, end - first, tint); break;
        case lightBlend: copyRun<lightBlend>(image, texel, dst + left + first, end - first, tint); break;
        case maskBlend: copyRun<maskBlend>(image, texel, dst + left + first, end - first, tint); break;
      }
    }
  }
}

void Canvas::drawSampled(const Image& image, double x, double y) {
  const double det = transform_.determinant();
  if (det == 0 || !std::isfinite(det) || !std::isfinite(x) || !std::isfinite(y)) return;
  const Affine inv = transform_.inverse();
  // Source position (texel centres at whole numbers) of the centre of destination pixel (X, Y):
  // f = f0 + X * (inv.ux, inv.uy) + Y * (inv.vx, inv.vy).
  const double f0u = image.handleX - 0.5 + inv.ux * (0.5 - x) + inv.vx * (0.5 - y);
  const double f0v = image.handleY - 0.5 + inv.uy * (0.5 - x) + inv.vy * (0.5 - y);
  // Steps this large mean an image shrunk to a speck; fixed point could not hold them.
  const double maxStep = 1 << 24;
  if (std::max({std::abs(inv.ux), std::abs(inv.uy), std::abs(inv.vx), std::abs(inv.vy)}) > maxStep)
    return;

  // Rows the image's footprint (half a texel wider than the image on every side) can reach.
  double minY = INFINITY, maxY = -INFINITY;
  for (double u : {-0.5, image.width + 0.5})
    for (double v : {-0.5, image.height + 0.5}) {
      const Vec2 p = transform_.apply(u - image.handleX, v - image.handleY);
      minY = std::min(minY, y + p.y);
      maxY = std::max(maxY, y + p.y);
    }
  const int rowFirst = static_cast<int>(std::clamp(std::floor(minY), 0.0, double(height_)));
  const int rowEnd = static_cast<int>(std::clamp(std::ceil(maxY), 0.0, double(height_)));

  const Tint tint{red_, green_, blue_};
  const int64_t du = std::llround(inv.ux * fixedOne), dv = std::llround(inv.uy * fixedOne);
  for (int Y = rowFirst; Y < rowEnd; ++Y) {
    const double rowU = f0u + Y * inv.vx, rowV = f0v + Y * inv.vy;
    // Pixels whose sample can pick up any texel: -1 < f < size on both axes.
    double first = -1, last = width_;
    narrow(rowU, inv.ux, -1, image.width, first, last);
    narrow(rowV, inv.uy, -1, image.height, first, last);
    const int X0 = static_cast<int>(std::floor(first)) + 1;
    const int X1 = static_cast<int>(std::ceil(last));
    if (X0 >= X1) continue;
    const Walk walk{std::llround((rowU + X0 * inv.ux) * fixedOne),
                    std::llround((rowV + X0 * inv.uy) * fixedOne), du, dv};
    uint32_t* dst = row(Y) + X0;
    switch (blend_) {
      case alphaBlend: sampleRun<alphaBlend>(image, walk, dst, X1 - X0, tint); break;
      case lightBlend: sampleRun<lightBlend>(image, walk, dst, X1 - X0, tint); break;
      case maskBlend: sampleRun<maskBlend>(image, walk, dst, X1 - X0, tint); break;
    }
  }
}
