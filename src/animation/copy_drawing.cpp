#include "animation/copy_drawing.h"

#include "images/degrees.h"
#include "images/screen.h"

std::function<void(const BrushCopy&)> brushCopyWatcher;

namespace {
BrushCopy state{nullptr, 0, 0, 1, 0, 255, 255, 255, alphaBlend};
}

void setCopyColor(int red, int green, int blue) {
  setColor(red, green, blue);
  state.red = red;
  state.green = green;
  state.blue = blue;
}

void setCopyScale(float scale) {
  setScale(scale, scale);
  state.scale = scale;
}

void setCopyRotation(float degrees) {
  setRotation(degrees);
  state.rotation = degrees;
}

void setCopyBlend(BlendMode mode) {
  setBlend(mode);
  state.blend = mode;
}

void drawCopy(const ImagePtr& brush, float x, float y) {
  if (!brush) return;
  drawImage(brush, x, y);
  if (brushCopyWatcher) {
    state.brush = brush.get();
    state.x = x;
    state.y = y;
    brushCopyWatcher(state);
  }
}

void drawCopyAround(const ImagePtr& brush, float radius, double degrees) {
  drawCopy(brush, static_cast<float>(screenCenter + radius * cosDeg(degrees)),
           static_cast<float>(screenCenter + radius * sinDeg(degrees)));
}
