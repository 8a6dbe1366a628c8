#pragma once
// The software back buffer and everything that draws into it. Pure code: no I/O, no globals.
//
// Coverage: pixel (x, y) is filled when its centre (x + 0.5, y + 0.5) lies inside the shape,
// with a top-left rule for centres exactly on an edge; no antialiasing. A box of zero or
// negative width or height draws nothing.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/canvas/blend_mode.h"
#include "platform/canvas/image.h"
#include "platform/canvas/pixmap.h"
#include "platform/canvas/transform.h"

class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // 0xFFRRGGBB words, rows top to bottom.
  const uint32_t* pixels() const { return pixels_.data(); }
  uint32_t* pixels() { return pixels_.data(); }
  uint32_t pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

  void setColor(int red, int green, int blue);
  void setClearColor(int red, int green, int blue);
  void setBlend(BlendMode mode);
  void setScale(float sx, float sy);
  void setRotation(float degrees);
  void clear();

  void fillRect(float x, float y, float w, float h);
  void fillOval(float x, float y, float w, float h);
  void fillPoly(const std::vector<float>& xy);
  void drawText(std::string_view utf8, float x, float y);
  void drawImage(const Image& image, float x, float y);
  Pixmap grab(int x, int y, int width, int height) const;

 private:
  uint32_t* row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  // Fills pixels [x0, x1) of row y with the current colour under the current blend.
  void fillSpan(int y, int x0, int x1);
  void fillConvex(std::span<const Vec2> points);
  void drawGlyph(const unsigned char* rows, double cellU, double x, double y);

  void copyAligned(const Image& image, int left, int top);
  void drawSampled(const Image& image, double x, double y);

  int width_;
  int height_;
  std::vector<uint32_t> pixels_;
  uint8_t red_ = 255, green_ = 255, blue_ = 255;
  uint32_t clearColor_ = 0xFF000000u;
  BlendMode blend_ = maskBlend;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  Affine transform_;  // follows scale and rotation
};
