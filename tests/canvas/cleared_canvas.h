#pragma once
// A small canvas cleared to one colour, ready to draw on with the given blend.
#include "platform/canvas/canvas.h"

inline Canvas clearedCanvas(int width, int height, int red, int green, int blue, BlendMode mode) {
  Canvas canvas(width, height);
  canvas.setClearColor(red, green, blue);
  canvas.clear();
  canvas.setBlend(mode);
  return canvas;
}
