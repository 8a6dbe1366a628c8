// Drawing images: the handle point lands at (x, y), scale and rotation turn about it. Each
// destination pixel centre is mapped back into the image and sampled bilinearly (texel centres
// at i + 0.5, outside the image transparent). An unscaled, unturned image aligned to whole
// pixels is copied texel for texel instead.
#include <algorithm>
#include <cmath>

#include "platform/canvas/canvas.h"
#include "platform/canvas/pixel_runs.h"

namespace {

// Source coordinates step in 32.32 fixed point.
constexpr double fixedOne = 4294967296.0;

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
  const TintTable tint(red_, green_, blue_);
  const int rowFirst = std::max(0, -top), rowEnd = std::min(image.height, height_ - top);
  for (int j = rowFirst; j < rowEnd; ++j) {
    for (int r = image.runOffsets[j]; r < image.runOffsets[j + 1]; ++r) {
      const int first = std::max(image.runs[r].first, -left);
      const int end = std::min(image.runs[r].end, width_ - left);
      if (first >= end) continue;
      const size_t texel = static_cast<size_t>(j) * image.width + first;
      uint32_t* dst = row(j + top) + (left + first);
      if (image.alphaOnly)
        paintAlphaRun(blend_, image.alpha.data() + texel, dst, end - first, tint);
      else
        paintTexelRun(blend_, image.texels.data() + texel, dst, end - first, tint);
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

  const TintTable tint(red_, green_, blue_);
  const int64_t du = std::llround(inv.ux * fixedOne), dv = std::llround(inv.uy * fixedOne);
  const size_t origin = static_cast<size_t>(Image::imageBorder) * image.paddedStride + Image::imageBorder;
  for (int Y = rowFirst; Y < rowEnd; ++Y) {
    const double rowU = f0u + Y * inv.vx, rowV = f0v + Y * inv.vy;
    // Pixels whose sample can pick up any texel: -1 < f < size on both axes.
    double first = -1, last = width_;
    narrow(rowU, inv.ux, -1, image.width, first, last);
    narrow(rowV, inv.uy, -1, image.height, first, last);
    // Bounds stay within [-1, width] only when the row meets the image at all; a step that is
    // nearly zero (a turn of exactly 90 degrees) can push an empty row's bounds far outside.
    if (!(first < last)) continue;
    const int X0 = static_cast<int>(std::floor(first)) + 1;
    const int X1 = static_cast<int>(std::ceil(last));
    if (X0 >= X1) continue;
    const SourceWalk walk{std::llround((rowU + X0 * inv.ux) * fixedOne),
                          std::llround((rowV + X0 * inv.uy) * fixedOne), du, dv};
    uint32_t* dst = row(Y) + X0;
    if (image.alphaOnly)
      sampleAlphaRun(blend_, image.paddedAlpha.data() + origin, image.paddedStride, walk, dst, X1 - X0, tint);
    else
      sampleTexelRun(blend_, image.paddedTexels.data() + origin, image.paddedStride, walk, dst, X1 - X0, tint);
  }
}
