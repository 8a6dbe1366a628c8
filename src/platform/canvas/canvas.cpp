// Placeholder: the real rasteriser replaces this.
#include "platform/canvas/canvas.h"

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, 0xFF000000u) {}
void Canvas::setColor(int r, int g, int b) { red_ = r; green_ = g; blue_ = b; }
void Canvas::setClearColor(int r, int g, int b) { clearColor_ = 0xFF000000u | (r << 16) | (g << 8) | b; }
void Canvas::setBlend(BlendMode mode) { blend_ = mode; }
void Canvas::setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
void Canvas::setRotation(float degrees) { rotation_ = degrees; }
void Canvas::clear() { std::fill(pixels_.begin(), pixels_.end(), clearColor_); }
void Canvas::fillRect(float, float, float, float) {}
void Canvas::fillOval(float, float, float, float) {}
void Canvas::fillPoly(const std::vector<float>&) {}
void Canvas::drawText(std::string_view, float, float) {}
void Canvas::drawImage(const Image&, float, float) {}
Pixmap Canvas::grab(int x, int y, int w, int h) const {
  Pixmap p(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      p.at(i, j) = (x + i >= 0 && y + j >= 0 && x + i < width_ && y + j < height_) ? (pixel(x + i, y + j) | 0xFF000000u) : 0xFF000000u;
  return p;
}
Image makeImage(const Pixmap& pixmap, bool midHandle) {
  Image image;
  image.width = pixmap.width;
  image.height = pixmap.height;
  image.handleX = midHandle ? pixmap.width / 2.0f : 0;
  image.handleY = midHandle ? pixmap.height / 2.0f : 0;
  return image;
}
