// The seven brushes, painted in the top-left corner of a canvas of their own. The soft brushes are drawn
// as stacks of ever smaller shapes in ever brighter greys, so their alpha ramps up towards the
// middle once grabbed as a mask.
#include "images/brush_images.h"

#include "images/degrees.h"
#include "images/veil_images.h"
#include "platform/clock.h"

namespace {
const float S = static_cast<float>(brushSize);
const float H = 0.5f * S;

void setGrey(Canvas& c, int level) { c.setColor(level, level, level); }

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

ImagePtr grabMask(const Canvas& c) { return grabAlphaMask(c, brushSize, brushSize, 0, 0); }
ImagePtr grabKeyed(const Canvas& c) { return grabBlackKeyed(c, brushSize, brushSize, 0, 0); }

// The two ways the soft brushes fill a pass.
void ovalPass(Canvas& c, float x, float y, float w, float h) { c.fillOval(x, y, w, h); }
void rectPass(Canvas& c, float x, float y, float w, float h) { c.fillRect(x, y, w, h); }

// The circle and the square: the shape inset by one more pixel and one ramp level brighter
// with each pass.
template <typename Fill>
ImagePtr makeRamped(Canvas& c, Fill fill) {
  c.clear();
  for (float i = 0; i < H; i = i + 1) {
    setGrey(c, rampGrey(i));
    fill(c, i, i, insetSide(i), insetSide(i));
  }
  return grabMask(c);
}

// Four spikes on a square core, each pass a smaller star.
ImagePtr makeStar(Canvas& c) {
  c.clear();
  for (float i = 0; i < H; i = i + 1) {
    setGrey(c, rampGrey(i));
    const float t = 0.375f * insetSide(i);
    c.fillPoly({i, H, i + t, S - i - t, i + t, i + t});
    c.fillPoly({H, S - i, S - i - t, S - i - t, i + t, S - i - t});
    c.fillPoly({S - i, H, S - i - t, i + t, S - i - t, S - i - t});
    c.fillPoly({H, i, i + t, i + t, S - i - t, i + t});
    const float core = S - i - t - i - t;
    c.fillRect(i + t, i + t, core, core);
  }
  return grabMask(c);
}

// The ring and the frame stop at half the inset; the last pass paints their hole black.
template <typename Fill>
ImagePtr makeRingLike(Canvas& c, Fill fill) {
  c.clear();
  for (float i = 0; i < H / 4; i = i + 1) {
    setGrey(c, ringGrey(i));
    fill(c, i, i, insetSide(i), insetSide(i));
  }
  for (float i = H / 4; i < H / 2; i = i + 1) {
    setGrey(c, ringGrey(i));
    fill(c, i, i, insetSide(i), insetSide(i));
  }
  return grabMask(c);
}

// 48 small white triangles scattered about the middle at a uniform whole-pixel distance, so they
// crowd towards it.
ImagePtr makeTrianglePattern(Canvas& c) {
  c.clear();
  c.setColor(255, 255, 255);
  const int count = static_cast<int>(0.3f * S);
  const float u = 0.03f * S;
  const int farthest = static_cast<int>(0.9f * H);
  for (int n = 0; n < count; ++n) {
    const int distance = randInt(0, farthest);
    const int a = randInt(0, 359);
    const float cx = static_cast<float>(H + distance * cosDeg(a));
    const float cy = static_cast<float>(H + distance * sinDeg(a));
    const int b = randInt(0, 359);
    c.fillPoly({static_cast<float>(cx + u * cosDeg(b)), static_cast<float>(cy + u * sinDeg(b)),
              static_cast<float>(cx + u * cosDeg(b + 120)), static_cast<float>(cy + u * sinDeg(b + 120)),
              static_cast<float>(cx + u * cosDeg(b - 120)), static_cast<float>(cy + u * sinDeg(b - 120))});
  }
  return grabKeyed(c);
}

// A disc of 2 x 2 dots on a 6-pixel grid; a dot belongs to the disc by its top-left corner.
ImagePtr makeDotPattern(Canvas& c) {
  c.clear();
  const float radiusSquared = H * H;
  for (float x = 0; x < S; x = x + 6) {
    for (float y = 0; y < S; y = y + 6) {
      if ((x - H) * (x - H) + (y - H) * (y - H) <= radiusSquared) c.fillRect(x, y, 2, 2);
    }
  }
  return grabKeyed(c);
}
}  // namespace

BrushImages makeBrushImages(Canvas& c) {
  c.setClearColor(0, 0, 0);
  BrushImages brushImages;
  brushImages[0] = makeRamped(c, ovalPass);
  brushImages[1] = makeRamped(c, rectPass);
  brushImages[2] = makeStar(c);
  brushImages[3] = makeRingLike(c, ovalPass);
  brushImages[4] = makeRingLike(c, rectPass);
  brushImages[5] = makeTrianglePattern(c);
  brushImages[6] = makeDotPattern(c);
  c.clear();
  return brushImages;
}
