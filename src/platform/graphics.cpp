/*
 * Passes each drawing call to whatever currentCanvas() returns at that moment, and wraps pixmaps
 * and images in shared pointers. Colour, blend mode, scale and rotation are set on that canvas;
 * the one setting held here is the flag that imageFromPixmap hands to makeImage.
 */
#include "platform/graphics.h"

#include <stdexcept>

#include "platform/window_state.h"

namespace {
bool autoMidHandle = false;
}

void setColor(int r, int g, int b) { currentCanvas().setColor(r, g, b); }
void setClearColor(int r, int g, int b) { currentCanvas().setClearColor(r, g, b); }
void setBlend(BlendMode mode) { currentCanvas().setBlend(mode); }
void setScale(float sx, float sy) { currentCanvas().setScale(sx, sy); }
void setRotation(float degrees) { currentCanvas().setRotation(degrees); }
void clearScreen() { currentCanvas().clear(); }

void fillRect(float x, float y, float w, float h) { currentCanvas().fillRect(x, y, w, h); }
void fillOval(float x, float y, float w, float h) { currentCanvas().fillOval(x, y, w, h); }
void fillPoly(const std::vector<float>& xy) { currentCanvas().fillPoly(xy); }
void drawText(std::string_view text, float x, float y) { currentCanvas().drawText(text, x, y); }

PixmapPtr createPixmap(int width, int height) { return std::make_shared<Pixmap>(width, height); }

uint32_t readPixel(const PixmapPtr& pixmap, int x, int y) {
  // A pixel outside reads as 0, the same as a stored 0, so the caller can't tell the two apart.
  return pixmap->contains(x, y) ? pixmap->at(x, y) : 0;
}

void writePixel(const PixmapPtr& pixmap, int x, int y, uint32_t argb) {
  if (pixmap->contains(x, y)) pixmap->at(x, y) = argb;
}

PixmapPtr grabPixmap(int x, int y, int width, int height) {
  return std::make_shared<Pixmap>(currentCanvas().grab(x, y, width, height));
}

ImagePtr imageFromPixmap(const PixmapPtr& pixmap) {
  // The flag counts at the moment of conversion, so setAutoMidHandle has to come before this call.
  return std::make_shared<Image>(makeImage(*pixmap, autoMidHandle));
}

void setAutoMidHandle(bool on) { autoMidHandle = on; }

void drawImage(const ImagePtr& image, float x, float y) {
  if (image) currentCanvas().drawImage(*image, x, y);
}
