// The rim overlay and the six fade veils. Each is painted on a canvas of their own with plain
// shapes and taken from it as an image; the wait message goes up as soon as the rim is done,
// because the fade veils take the longest to make.
#include "images/veil_images.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "images/degrees.h"
#include "images/screen.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "platform/window_state.h"

namespace {
const float size = static_cast<float>(screenSize);

void setGrey(Canvas& c, int level) { c.setColor(level, level, level); }

void drawCharacter(Canvas& c, int code, float x, float y) {
  const char text[2] = {static_cast<char>(code), '\0'};
  c.drawText(text, x, y);
}

// Eighteen circles, one pixel of radius apart and darker inwards, under a black disc: a soft grey
// frame that is transparent wherever the black disc lies, once black is keyed out.
void drawRimPicture(Canvas& c) {
  c.clear();
  const float s = size / 36;
  float x = -s;
  do {
    int g = static_cast<int>(-48 * x / s);
    setGrey(c, g);
    c.fillOval(x, x, size - 2 * x, size - 2 * x);
    x = x + 1;
  } while (!(x >= 0));
  c.setColor(0, 0, 0);
  c.fillOval(0, 0, size, size);
}

// The window shows the rim picture with the message over it.
void showWaitMessage(const Canvas& rimPicture) {
  Canvas& window = currentCanvas();
  if (window.width() == rimPicture.width() && window.height() == rimPicture.height()) {
    std::copy_n(rimPicture.pixels(), static_cast<size_t>(window.width()) * window.height(), window.pixels());
  }
  setColor(160, 140, 120);
  drawText("Einen Moment bitte ... ", screenCenter - 80, screenCenter);
  presentFrame();
}

void drawRings(Canvas& c, int faintLevel) {
  c.clear();
  const int w = 8;
  const int n = static_cast<int>(screenCenter / w / 2);
  float x = 0;
  float d = size;
  for (int i = 0; i <= n; ++i) {
    setGrey(c, faintLevel);
    c.fillOval(x, x, d, d);
    x = x + w;
    d = size - 2 * x;
    setGrey(c, 255);
    c.fillOval(x, x, d, d);
    x = x + w;
    d = size - 2 * x;
  }
}

// Leaves the drawing colour at the faint level: the last square is a faint one.
void drawCheckerboard(Canvas& c, int faintLevel) {
  c.clear();
  const int cell = 16;
  const int n = screenSize / cell;
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= n; ++j) {
      setGrey(c, (i + j) % 2 == 0 ? faintLevel : 255);
      c.fillRect(static_cast<float>(i * cell), static_cast<float>(j * cell), cell, cell);
    }
  }
}

void drawLetters(Canvas& c) {
  c.clear();
  float y = 0;
  do {
    float x = 0;
    do {
      int letter = randInt(65, 90);
      int lowerCase = randInt(0, 1);  // drawn after the letter, as a replay with the seed expects
      drawCharacter(c, letter + 32 * lowerCase, x, y);
      x = x + 9;
    } while (!(x >= size));
    y = y + 12;
  } while (!(y >= size));
}

void drawDots(Canvas& c, int faintLevel) {
  const int cell = 16;
  const int n = screenSize / cell;
  const float dot = 0.9f * cell;
  c.clear();
  setGrey(c, faintLevel);
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= n; ++j) {
      c.fillOval(static_cast<float>(i * cell + 1), static_cast<float>(j * cell + 1), dot, dot);
    }
  }
}

// Rings of digits about 9 pixels apart along each ring, each digit standing with its top outwards.
void drawDigitRings(Canvas& c) {
  c.clear();
  float m = 0;
  do {
    const float r = screenCenter - m;
    const float step = static_cast<float>(atanDeg(9 / r));
    const float limit = 360 - step / 2;  // keeps the last digit off the first
    float a = 0;
    do {
      c.setRotation(a + 90);
      drawCharacter(c, randInt(48, 57), static_cast<float>(screenCenter + r * cosDeg(a)),
                    static_cast<float>(screenCenter + r * sinDeg(a)));
      a = a + step;
    } while (a < limit);
    m = m + 12;
  } while (std::fabs(screenCenter - m) > 24);
  c.setRotation(0);
  c.fillOval(screenCenter - 16, screenCenter - 16, 32, 32);
}

void drawRays(Canvas& c) {
  c.clear();
  const float reach = 1.1f * screenCenter;
  for (int a = 0; a < 360; a += 6) {
    c.fillPoly({screenCenter, screenCenter,
              static_cast<float>(screenCenter + reach * cosDeg(a)),
              static_cast<float>(screenCenter + reach * sinDeg(a)),
              static_cast<float>(screenCenter + reach * cosDeg(a + 3)),
              static_cast<float>(screenCenter + reach * sinDeg(a + 3))});
  }
  c.fillOval(screenCenter - 16, screenCenter - 16, 32, 32);
}

ImagePtr grabVeil(const Canvas& c) { return grabAlphaMask(c, screenSize, screenSize, 0, 0); }
}  // namespace

VeilImages makeVeilImages(Canvas& c, int faintLevel, bool waitMessage) {
  VeilImages veilImages;
  c.setClearColor(48, 48, 48);
  drawRimPicture(c);
  veilImages[0] = grabBlackKeyed(c, screenSize, screenSize, 0, 0);
  if (waitMessage) showWaitMessage(c);

  drawRings(c, faintLevel);
  veilImages[1] = grabVeil(c);
  drawCheckerboard(c, faintLevel);
  veilImages[2] = grabVeil(c);
  drawLetters(c);
  veilImages[3] = grabVeil(c);
  drawDots(c, faintLevel);
  veilImages[4] = grabVeil(c);
  drawDigitRings(c);
  veilImages[5] = grabVeil(c);
  drawRays(c);
  veilImages[6] = grabVeil(c);
  return veilImages;
}
