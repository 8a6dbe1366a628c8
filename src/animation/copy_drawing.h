#pragma once
// The painting kinds draw their brush copies on a canvas through these few calls, which remember
// the state a copy lands with, so that a test or a tool can watch a beat's copies (where, how
// large, how turned, in which colour) without reading pixels.
#include <functional>

#include "platform/canvas/canvas.h"

struct BrushCopy {
  const Image* brush;
  float x, y;      // where the brush's centre lands
  float scale;     // the same in both axes
  float rotation;  // degrees
  int red, green, blue;
  BlendMode blend;
};

using BrushCopyWatcher = std::function<void(const BrushCopy&)>;

class CopyDrawing {
 public:
  // The watcher, when set, is told of every copy drawn.
  CopyDrawing(Canvas& canvas, const BrushCopyWatcher& watcher) : canvas_(canvas), watcher_(watcher) {}

  void setColor(int red, int green, int blue);
  void setScale(float scale);
  void setRotation(float degrees);
  void setBlend(BlendMode mode);
  // Draws the brush centred on (x, y); a null brush draws nothing and tells nothing.
  void draw(const Image* brush, float x, float y);
  // Draws the brush centred at distance radius from the window centre in the direction of the
  // angle (degrees, clockwise from the right on screen).
  void drawAround(const Image* brush, float radius, double degrees);

 private:
  Canvas& canvas_;
  const BrushCopyWatcher& watcher_;
  BrushCopy state_{nullptr, 0, 0, 1, 0, 255, 255, 255, alphaBlend};
};
