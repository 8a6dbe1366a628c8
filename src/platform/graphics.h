#pragma once
// Drawing services of the window: state, shapes, text, images and pixmaps.
// Everything draws into the one software back buffer of the current window.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/canvas/blend_mode.h"

struct Pixmap;  // plain 0xAARRGGBB memory, see canvas/pixmap.h
struct Image;   // a drawable, premultiplied picture with a handle point, see canvas/image.h
using PixmapPtr = std::shared_ptr<Pixmap>;
using ImagePtr = std::shared_ptr<Image>;

void setColor(int red, int green, int blue);
void setClearColor(int red, int green, int blue);
void setBlend(BlendMode mode);
void setScale(float sx, float sy);
void setRotation(float degrees);
void clearScreen();

void fillRect(float x, float y, float w, float h);
void fillOval(float x, float y, float w, float h);
// A convex polygon through x, y pairs in window coordinates; fewer than three points draw nothing.
void fillPoly(const std::vector<float>& xy);
// UTF-8 text in the built-in 8 x 16 font; characters outside 32..127 are skipped and take no room.
void drawText(std::string_view text, float x, float y);

PixmapPtr createPixmap(int width, int height);
uint32_t readPixel(const PixmapPtr& pixmap, int x, int y);
void writePixel(const PixmapPtr& pixmap, int x, int y, uint32_t argb);
// The back buffer's rectangle with top-left pixel (x, y); every pixel's alpha is 255.
PixmapPtr grabPixmap(int x, int y, int width, int height);
ImagePtr imageFromPixmap(const PixmapPtr& pixmap);
void setAutoMidHandle(bool on);
void drawImage(const ImagePtr& image, float x, float y);
