/*
 * Passes drawing calls on to the canvas while keeping a record of the state they set. Each setter
 * updates both, so the copy reported to the watcher matches what the canvas drew with. drawAround
 * turns angle and radius into a point and goes through draw.
 */
#include "animation/copy_drawing.h"

#include "images/degrees.h"
#include "images/screen.h"

void CopyDrawing::setColor(int red, int green, int blue) {
  canvas_.setColor(red, green, blue);
  state_.red = red;
  state_.green = green;
  state_.blue = blue;
}

void CopyDrawing::setScale(float scale) {
  canvas_.setScale(scale, scale);
  state_.scale = scale;
}

void CopyDrawing::setRotation(float degrees) {
  canvas_.setRotation(degrees);
  state_.rotation = degrees;
}

void CopyDrawing::setBlend(BlendMode mode) {
  canvas_.setBlend(mode);
  state_.blend = mode;
}

void CopyDrawing::draw(const Image* brush, float x, float y) {
  if (brush == nullptr) return;
  canvas_.drawImage(*brush, x, y);
  // Brush and position are recorded only for a watcher.
  if (watcher_) {
    state_.brush = brush;
    state_.x = x;
    state_.y = y;
    watcher_(state_);
  }
}

void CopyDrawing::drawAround(const Image* brush, float radius, double degrees) {
  draw(brush, static_cast<float>(screenCenter + radius * cosDeg(degrees)),
       static_cast<float>(screenCenter + radius * sinDeg(degrees)));
}
