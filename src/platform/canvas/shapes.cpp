// Filled rectangles, ellipses and convex polygons in the current colour.
#include <algorithm>
#include <array>

#include "platform/canvas/blend.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/rasterise.h"

void Canvas::fillSpan(int y, int x0, int x1) {
  uint32_t* p = row(y);
  if (blend_ == lightBlend) {
    for (int x = x0; x < x1; ++x) p[x] = blendLight(p[x], red_, green_, blue_);
    return;
  }
  // Shapes are opaque, so both alpha and mask blending simply replace.
  std::fill(p + x0, p + x1, opaqueRgb(red_, green_, blue_));
}

void Canvas::fillConvex(std::span<const Vec2> points) {
  rasteriseConvex(points, width_, height_, [this](int y, int x0, int x1) { fillSpan(y, x0, x1); });
}

void Canvas::fillRect(float x, float y, float w, float h) {
  if (!(w > 0) || !(h > 0)) return;
  const Affine& m = transform_;
  std::array<Vec2, 4> corners;
  const double local[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  for (int k = 0; k < 4; ++k) {
    const Vec2 offset = m.apply(local[k][0], local[k][1]);
    corners[k] = {x + offset.x, y + offset.y};
  }
  fillConvex(corners);
}

void Canvas::fillOval(float x, float y, float w, float h) {
  if (!(w > 0) || !(h > 0)) return;
  const double radiusU = 0.5 * w, radiusV = 0.5 * h;
  const Vec2 offset = transform_.apply(radiusU, radiusV);
  rasteriseEllipse({x + offset.x, y + offset.y}, radiusU, radiusV, transform_, width_, height_,
                   [this](int row, int x0, int x1) { fillSpan(row, x0, x1); });
}

void Canvas::fillPoly(const std::vector<float>& xy) {
  const size_t count = xy.size() / 2;
  if (count < 3) return;
  // Polygon points are window coordinates, so the transform turns them about the origin.
  std::vector<Vec2> points(count);
  for (size_t k = 0; k < count; ++k) points[k] = transform_.apply(xy[2 * k], xy[2 * k + 1]);
  fillConvex(points);
}
