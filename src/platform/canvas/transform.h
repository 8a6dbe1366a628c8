#pragma once
// The drawing transform: a local offset (u, v) about an anchor lands at
// anchor + (u*sx*cos - v*sy*sin, u*sx*sin + v*sy*cos). Kept in double precision so that
// shapes sharing corners compute identical edges.
#include <cmath>

struct Vec2 {
  double x;
  double y;
};

struct Affine {
  // Columns: where a unit step along u and along v goes.
  double ux = 1, uy = 0;
  double vx = 0, vy = 1;

  static Affine fromState(float scaleX, float scaleY, float degrees) {
    const double radians = static_cast<double>(degrees) * (M_PI / 180.0);
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return {scaleX * c, scaleX * s, -scaleY * s, scaleY * c};
  }

  Vec2 apply(double u, double v) const { return {u * ux + v * vx, u * uy + v * vy}; }
  double determinant() const { return ux * vy - vx * uy; }
  bool isIdentity() const { return ux == 1 && uy == 0 && vx == 0 && vy == 1; }
  bool isAxisAligned() const { return uy == 0 && vx == 0; }

  // The inverse linear map; only meaningful when the determinant is not zero.
  Affine inverse() const {
    const double det = determinant();
    return {vy / det, -uy / det, -vx / det, ux / det};
  }
};
