/*
 * Keeps the canvas's pixels and its drawing state: the setters store values for later drawing
 * calls and leave the pixels alone, clear() overwrites the whole buffer, and grab() copies a part
 * out.
 */
#include "platform/canvas/canvas.h"

#include <algorithm>

namespace {
uint8_t toByte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }
}  // namespace

Canvas::Canvas(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, 0xFF000000u) {}

void Canvas::setColor(int r, int g, int b) {
  red_ = toByte(r);
  green_ = toByte(g);
  blue_ = toByte(b);
}

void Canvas::setClearColor(int r, int g, int b) {
  clearColor_ = 0xFF000000u | (toByte(r) << 16) | (toByte(g) << 8) | toByte(b);
}

void Canvas::setBlend(BlendMode mode) { blend_ = mode; }

// The transform is rebuilt from both stored values, so setScale and setRotation can come in either
// order and neither undoes the other.
void Canvas::setScale(float sx, float sy) {
  scaleX_ = sx;
  scaleY_ = sy;
  transform_ = Affine::fromState(scaleX_, scaleY_, rotation_);
}

void Canvas::setRotation(float degrees) {
  rotation_ = degrees;
  transform_ = Affine::fromState(scaleX_, scaleY_, rotation_);
}

void Canvas::clear() { std::fill(pixels_.begin(), pixels_.end(), clearColor_); }

Pixmap Canvas::grab(int x, int y, int w, int h) const {
  Pixmap grabbed(std::max(w, 0), std::max(h, 0));
  std::fill(grabbed.pixels.begin(), grabbed.pixels.end(), 0xFF000000u);
  // Only the part of the rectangle that overlaps the buffer is copied; the rest stays black.
  const long left = std::max<long>(x, 0), right = std::min<long>(long{x} + grabbed.width, width_);
  // With y = -2 and h = 5, buffer rows 0 to 2 land in rows 2 to 4 of the result. A rectangle
  // wholly above or below gives top >= bottom and copies nothing.
  const long top = std::max<long>(y, 0), bottom = std::min<long>(long{y} + grabbed.height, height_);
  for (long row = top; row < bottom; ++row)
    for (long col = left; col < right; ++col)
      grabbed.at(static_cast<int>(col - x), static_cast<int>(row - y)) =
          pixel(static_cast<int>(col), static_cast<int>(row)) | 0xFF000000u;
  return grabbed;
}
