// The seven brushes, painted in the top-left corner of the back buffer. The soft brushes are drawn
// as stacks of ever smaller shapes in ever brighter greys, so their alpha ramps up towards the
// middle once grabbed as a mask.
#include "images/brush_images.h"

#include "images/degrees.h"
#include "images/veil_images.h"
#include "platform/clock.h"

std::array<ImagePtr, brushCount> brushImages;

namespace {
const float S = static_cast<float>(brushSize);
const float H = 0.5f * S;

void setGrey(int level) { setColor(level, level, level); }

// Pass i of the soft brushes: the full square inset by i pixels on every side.
float insetSide(float i) { return S - S * i / H; }

// Grey of pass i: rises linearly to 255 at the middle.
int rampGrey(float i) { return static_cast<int>(255 * (i + 1) / H); }

// Grey of pass i of the ring and the frame: up over the outer quarter, down over the next.
int ringGrey(float i) {
  const float quarter = H / 4;
  if (i < quarter) return static_cast<int>(255 * (i + 1) / quarter);
  return static_cast<int>(255 - 255 * ((i + 1) - quarter) / quarter);
}

ImagePtr grabMask() { return grabAlphaMask(brushSize, brushSize, 0, 0); }
ImagePtr grabKeyed() { return grabBlackKeyed(brushSize, brushSize, 0, 0); }

// The circle and the square: the shape inset by one more pixel and one ramp level brighter
// with each pass.
template <typename Fill>
ImagePtr makeRamped(Fill fill) {
  clearScreen();
  for (float i = 0; i < H; i = i + 1) {
    setGrey(rampGrey(i));
    fill(i, i, insetSide(i), insetSide(i));
  }
  return grabMask();
}

// Four spikes on a square core, each pass a smaller star.
ImagePtr makeStar() {
  clearScreen();
  for (float i = 0; i < H; i = i + 1) {
    setGrey(rampGrey(i));
    const float t = 0.375f * insetSide(i);
    fillPoly({i, H, i + t, S - i - t, i + t, i + t});
    fillPoly({H, S - i, S - i - t, S - i - t, i + t, S - i - t});
    fillPoly({S - i, H, S - i - t, i + t, S - i - t, S - i - t});
    fillPoly({H, i, i + t, i + t, S - i - t, i + t});
    const float core = S - i - t - i - t;
    fillRect(i + t, i + t, core, core);
  }
  return grabMask();
}

// The ring and the frame stop at half the inset; the last pass paints their hole black.
template <typename Fill>
ImagePtr makeRingLike(Fill fill) {
  clearScreen();
  for (float i = 0; i < H / 4; i = i + 1) {
    setGrey(ringGrey(i));
    fill(i, i, insetSide(i), insetSide(i));
  }
  for (float i = H / 4; i < H / 2; i = i + 1) {
    setGrey(ringGrey(i));
    fill(i, i, insetSide(i), insetSide(i));
  }
  return grabMask();
}

// 48 small white triangles scattered about the middle at a uniform whole-pixel distance, so they
// crowd towards it.
ImagePtr makeTrianglePattern() {
  clearScreen();
  setColor(255, 255, 255);
  const int count = static_cast<int>(0.3f * S);
  const float u = 0.03f * S;
  const int farthest = static_cast<int>(0.9f * H);
  for (int n = 0; n < count; ++n) {
    const int distance = randInt(0, farthest);
    const int a = randInt(0, 359);
    const float cx = static_cast<float>(H + distance * cosDeg(a));
    const float cy = static_cast<float>(H + distance * sinDeg(a));
    const int b = randInt(0, 359);
    fillPoly({static_cast<float>(cx + u * cosDeg(b)), static_cast<float>(cy + u * sinDeg(b)),
              static_cast<float>(cx + u * cosDeg(b + 120)), static_cast<float>(cy + u * sinDeg(b + 120)),
              static_cast<float>(cx + u * cosDeg(b - 120)), static_cast<float>(cy + u * sinDeg(b - 120))});
  }
  return grabKeyed();
}

// A disc of 2 x 2 dots on a 6-pixel grid; a dot belongs to the disc by its top-left corner.
ImagePtr makeDotPattern() {
  clearScreen();
  const float radiusSquared = H * H;
  for (float x = 0; x < S; x = x + 6) {
    for (float y = 0; y < S; y = y + 6) {
      if ((x - H) * (x - H) + (y - H) * (y - H) <= radiusSquared) fillRect(x, y, 2, 2);
    }
  }
  return grabKeyed();
}
}  // namespace

void makeBrushImages() {
  setClearColor(0, 0, 0);
  brushImages[0] = makeRamped(fillOval);
  brushImages[1] = makeRamped(fillRect);
  brushImages[2] = makeStar();
  brushImages[3] = makeRingLike(fillOval);
  brushImages[4] = makeRingLike(fillRect);
  brushImages[5] = makeTrianglePattern();
  brushImages[6] = makeDotPattern();
  clearScreen();
}
