#include "platform/sdl/picture_fit.h"

#include <cstdint>

PictureRect fitPicture(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return {0, 0, 0, 0};
  // The side that limits the scale takes the window's whole extent; the other is rounded down,
  // so the picture never spills past the window.
  int width = windowWidth;
  int height = static_cast<int>(int64_t{windowWidth} * pictureHeight / pictureWidth);
  if (height > windowHeight) {
    height = windowHeight;
    width = static_cast<int>(int64_t{windowHeight} * pictureWidth / pictureHeight);
  }
  return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}
