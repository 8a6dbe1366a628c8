#include "platform/canvas/rasterise.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// First pixel index whose centre is at or right of (below) the coordinate, clamped so that
// far-off shapes never overflow an int.
int firstCentreAtOrAfter(double coordinate, int limit) {
  const double index = std::ceil(coordinate - 0.5);
  return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(limit)));
}

// Emits the pixels of row y whose centres lie in [left, right).
void emitSpan(int y, double left, double right, int width, const SpanSink& sink) {
  const int x0 = firstCentreAtOrAfter(left, width);
  const int x1 = firstCentreAtOrAfter(right, width);
  if (x0 < x1) sink(y, x0, x1);
}

}  // namespace

void rasteriseConvex(std::span<const Vec2> points, int width, int height, const SpanSink& sink) {
  if (points.size() < 3) return;
  double top = std::numeric_limits<double>::infinity();
  double bottom = -top;
  for (const Vec2& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  const int y0 = firstCentreAtOrAfter(top, height);
  const int y1 = firstCentreAtOrAfter(bottom, height);
  const size_t n = points.size();
  for (int y = y0; y < y1; ++y) {
    const double centre = y + 0.5;
    double left = std::numeric_limits<double>::infinity();
    double right = -left;
    for (size_t k = 0; k < n; ++k) {
      Vec2 a = points[k];
      Vec2 b = points[(k + 1) % n];
      if (a.y == b.y) continue;
      // Order the ends the same way whichever polygon the edge belongs to, so that a shared
      // edge yields bit-identical crossings on both sides.
      if (a.y > b.y) std::swap(a, b);
      if (centre < a.y || centre >= b.y) continue;
      const double x = a.x + (centre - a.y) * (b.x - a.x) / (b.y - a.y);
      left = std::min(left, x);
      right = std::max(right, x);
    }
    if (left < right) emitSpan(y, left, right, width, sink);
  }
}

void rasteriseEllipse(Vec2 centre, double radiusU, double radiusV, const Affine& transform,
                      int width, int height, const SpanSink& sink) {
  if (!(radiusU > 0) || !(radiusV > 0)) return;
  const double det = transform.determinant();
  if (det == 0 || !std::isfinite(det) || !std::isfinite(centre.x) || !std::isfinite(centre.y))
    return;
  if (transform.isAxisAligned()) {
    // The common case, solved directly so that circles come out as exact as doubles allow.
    const double rx = std::abs(transform.ux) * radiusU;
    const double ry = std::abs(transform.vy) * radiusV;
    const int y0 = firstCentreAtOrAfter(centre.y - ry, height);
    const int y1 = firstCentreAtOrAfter(centre.y + ry, height);
    for (int y = y0; y < y1; ++y) {
      const double dy = y + 0.5 - centre.y;
      const double h = (ry - dy) * (ry + dy);
      if (h <= 0) continue;
      const double halfWidth = rx * std::sqrt(h) / ry;
      emitSpan(y, centre.x - halfWidth, centre.x + halfWidth, width, sink);
    }
    return;
  }
  // Unit-circle coordinates of a point p: q = diag(1/rU, 1/rV) * inverse * (p - centre).
  const Affine inv = transform.inverse();
  const double n0x = inv.ux / radiusU, n0y = inv.uy / radiusV;  // per unit of x
  const double n1x = inv.vx / radiusU, n1y = inv.vy / radiusV;  // per unit of y
  const double a = n0x * n0x + n0y * n0y;
  const double halfHeight = std::hypot(transform.vy * radiusV, transform.uy * radiusU);
  const int y0 = firstCentreAtOrAfter(centre.y - halfHeight, height);
  const int y1 = firstCentreAtOrAfter(centre.y + halfHeight, height);
  for (int y = y0; y < y1; ++y) {
    const double dy = y + 0.5 - centre.y;
    const double qx = n1x * dy, qy = n1y * dy;
    // |t * n0 + q|^2 = 1  =>  a t^2 + 2 b t + c = 0
    const double b = n0x * qx + n0y * qy;
    const double c = qx * qx + qy * qy - 1;
    const double disc = b * b - a * c;
    if (disc <= 0) continue;
    const double root = std::sqrt(disc);
    emitSpan(y, centre.x + (-b - root) / a, centre.x + (-b + root) / a, width, sink);
  }
}
