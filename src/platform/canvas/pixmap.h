#pragma once
// A picture in plain memory: 0xAARRGGBB words, rows top to bottom, (0, 0) top-left.
#include <cstddef>
#include <cstdint>
#include <vector>

struct Pixmap {
  Pixmap(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
  int width;
  int height;
  std::vector<uint32_t> pixels;

  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
