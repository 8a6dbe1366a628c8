#pragma once
// Scan conversion with one coverage rule: pixel (x, y) belongs to a shape when its centre
// (x + 0.5, y + 0.5) lies inside; a centre exactly on the boundary belongs to the shape when the
// boundary is a top or left one (rows are half-open [top, bottom), spans half-open [left, right)).
// Two shapes sharing an edge therefore cover each pixel along it exactly once.
#include <functional>
#include <span>

#include "platform/canvas/transform.h"

// Receives the pixels [x0, x1) of row y, already clipped to the target.
using SpanSink = std::function<void(int y, int x0, int x1)>;

// A convex polygon (any winding). Fewer than three points, or any non-finite one, cover nothing.
void rasteriseConvex(std::span<const Vec2> points, int width, int height, const SpanSink& sink);

// The ellipse centre + transform * (radiusU * cos t, radiusV * sin t).
void rasteriseEllipse(Vec2 centre, double radiusU, double radiusV, const Affine& transform,
                      int width, int height, const SpanSink& sink);
