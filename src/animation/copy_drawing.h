#pragma once
// The painting kinds draw their brush copies through these few calls. They pass straight on to the
// drawing services and remember the state a copy lands with, so that a test or a tool can watch a
// beat's copies (where, how large, how turned, in which colour) without reading pixels.
#include <functional>

#include "platform/graphics.h"

struct BrushCopy {
  const Image* brush;
  float x, y;      // where the brush's centre lands
  float scale;     // the same in both axes
  float rotation;  // degrees
  int red, green, blue;
  BlendMode blend;
};

// Told of every brush copy drawn; a missing brush draws no copy and tells nothing. Empty in the
// program itself.
extern std::function<void(const BrushCopy&)> brushCopyWatcher;

void setCopyColor(int red, int green, int blue);
void setCopyScale(float scale);
void setCopyRotation(float degrees);
void setCopyBlend(BlendMode mode);
// Draws the brush centred on (x, y); a null brush draws nothing.
void drawCopy(const ImagePtr& brush, float x, float y);
// Draws the brush centred at distance radius from the window centre in the direction of the angle
// (degrees, clockwise from the right on screen).
void drawCopyAround(const ImagePtr& brush, float radius, double degrees);
