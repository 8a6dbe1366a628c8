// The rim overlay and the six fade veils. Each is painted into the back buffer with plain shapes
// and grabbed back as an image; the wait message goes up as soon as the rim is done, because the
// fade veils take the longest to make.
#include "images/veil_images.h"

#include <cmath>
#include <string>

#include "images/degrees.h"
#include "images/screen.h"
#include "platform/window.h"

std::array<ImagePtr, 7> veilImages;
int32_t veilIndex = 1;

namespace {
const float size = static_cast<float>(screenSize);

void setGrey(int level) { setColor(level, level, level); }

void drawCharacter(int code, float x, float y) {
  const char text[2] = {static_cast<char>(code), '\0'};
  drawText(text, x, y);
}

// Eighteen circles, one pixel of radius apart and darker inwards, under a black disc: a soft grey
// frame that is transparent wherever the black disc lies, once black is keyed out.
void drawRimPicture() {
  clearScreen();
  const float s = size / 36;
  float x = -s;
  do {
    int g = static_cast<int>(-48 * x / s);
    setGrey(g);
    fillOval(x, x, size - 2 * x, size - 2 * x);
    x = x + 1;
  } while (!(x >= 0));
  setColor(0, 0, 0);
  fillOval(0, 0, size, size);
}

void showWaitMessage() {
  setColor(160, 140, 120);
  drawText("Einen Moment bitte ... ", screenCenter - 80, screenCenter);
  presentFrame();
}

void drawRings(int faintLevel) {
  clearScreen();
  const int w = 8;
  const int n = static_cast<int>(screenCenter / w / 2);
  float x = 0;
  float d = size;
  for (int i = 0; i <= n; ++i) {
    setGrey(faintLevel);
    fillOval(x, x, d, d);
    x = x + w;
    d = size - 2 * x;
    setGrey(255);
    fillOval(x, x, d, d);
    x = x + w;
    d = size - 2 * x;
  }
}

// Leaves the drawing colour at the faint level: the last square is a faint one.
void drawCheckerboard(int faintLevel) {
  clearScreen();
  const int cell = 16;
  const int n = screenSize / cell;
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= n; ++j) {
      setGrey((i + j) % 2 == 0 ? faintLevel : 255);
      fillRect(static_cast<float>(i * cell), static_cast<float>(j * cell), cell, cell);
    }
  }
}

void drawLetters() {
  clearScreen();
  float y = 0;
  do {
    float x = 0;
    do {
      int letter = randInt(65, 90);
      int lowerCase = randInt(0, 1);  // drawn after the letter, as a replay with the seed expects
      drawCharacter(letter + 32 * lowerCase, x, y);
      x = x + 9;
    } while (!(x >= size));
    y = y + 12;
  } while (!(y >= size));
}

void drawDots(int faintLevel) {
  const int cell = 16;
  const int n = screenSize / cell;
  const float dot = 0.9f * cell;
  clearScreen();
  setGrey(faintLevel);
  for (int i = 0; i <= n; ++i) {
    for (int j = 0; j <= n; ++j) {
      fillOval(static_cast<float>(i * cell + 1), static_cast<float>(j * cell + 1), dot, dot);
    }
  }
}

// Rings of digits about 9 pixels apart along each ring, each digit standing with its top outwards.
void drawDigitRings() {
  clearScreen();
  float m = 0;
  do {
    const float r = screenCenter - m;
    const float step = static_cast<float>(atanDeg(9 / r));
    const float limit = 360 - step / 2;  // keeps the last digit off the first
    float a = 0;
    do {
      setRotation(a + 90);
      drawCharacter(randInt(48, 57), static_cast<float>(screenCenter + r * cosDeg(a)),
                    static_cast<float>(screenCenter + r * sinDeg(a)));
      a = a + step;
    } while (a < limit);
    m = m + 12;
  } while (std::fabs(screenCenter - m) > 24);
  setRotation(0);
  fillOval(screenCenter - 16, screenCenter - 16, 32, 32);
}

void drawRays() {
  clearScreen();
  const float reach = 1.1f * screenCenter;
  for (int a = 0; a < 360; a += 6) {
    fillPoly({screenCenter, screenCenter,
              static_cast<float>(screenCenter + reach * cosDeg(a)),
              static_cast<float>(screenCenter + reach * sinDeg(a)),
              static_cast<float>(screenCenter + reach * cosDeg(a + 3)),
              static_cast<float>(screenCenter + reach * sinDeg(a + 3))});
  }
  fillOval(screenCenter - 16, screenCenter - 16, 32, 32);
}

ImagePtr grabVeil() { return grabAlphaMask(screenSize, screenSize, 0, 0); }
}  // namespace

void makeVeilImages(int faintLevel) {
  setClearColor(48, 48, 48);
  drawRimPicture();
  veilImages[0] = grabBlackKeyed(screenSize, screenSize, 0, 0);
  showWaitMessage();

  drawRings(faintLevel);
  veilImages[1] = grabVeil();
  drawCheckerboard(faintLevel);
  veilImages[2] = grabVeil();
  drawLetters();
  veilImages[3] = grabVeil();
  drawDots(faintLevel);
  veilImages[4] = grabVeil();
  drawDigitRings();
  veilImages[5] = grabVeil();
  drawRays();
  veilImages[6] = grabVeil();
}
