#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "canvas/cleared_canvas.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/pixel_runs.h"

namespace {

Pixmap pixmapOf(int w, int h, std::initializer_list<uint32_t> pixels) {
  Pixmap p(w, h);
  std::copy(pixels.begin(), pixels.end(), p.pixels.begin());
  return p;
}

Pixmap whiteWithAlpha(int w, int h, std::initializer_list<uint8_t> alphas) {
  Pixmap p(w, h);
  size_t k = 0;
  for (uint8_t a : alphas) p.pixels[k++] = (uint32_t{a} << 24) | 0xFFFFFF;
  return p;
}

uint8_t blue(uint32_t argb) { return argb & 0xFF; }

TEST(Images, MakeImageKeepsWhiteImagesAsAlphaAndPremultipliesTheRest) {
  const Image white = makeImage(pixmapOf(2, 1, {0x80FFFFFF, 0x00000000}), true);
  EXPECT_TRUE(white.alphaOnly) << "transparent texels of any colour do not spoil a white image";
  EXPECT_EQ(white.alpha, (std::vector<uint8_t>{0x80, 0}));
  EXPECT_EQ(white.handleX, 1.0f);
  EXPECT_EQ(white.handleY, 0.5f);

  const Image coloured = makeImage(pixmapOf(2, 1, {0x80FF4000, 0xFF102030}), false);
  EXPECT_FALSE(coloured.alphaOnly);
  EXPECT_EQ(coloured.texels, (std::vector<uint32_t>{0x80802000, 0xFF102030}));
  EXPECT_EQ(coloured.handleX, 0.0f);

  // And back to straight alpha, as dumps of brushes and veils need.
  EXPECT_EQ(pixmapFromImage(white).pixels, (std::vector<uint32_t>{0x80FFFFFF, 0x00000000}));
  EXPECT_EQ(pixmapFromImage(coloured).pixels, (std::vector<uint32_t>{0x80FF4000, 0xFF102030}));
}

TEST(Images, AnUnscaledAlignedImageIsCopiedTexelForTexel) {
  std::mt19937 random(7);
  Pixmap source(16, 16);
  for (uint32_t& p : source.pixels) p = random() | 0xFF000000u;
  Canvas canvas(16, 16);
  canvas.setBlend(alphaBlend);
  canvas.drawImage(makeImage(source, true), 8, 8);  // a full-window image at the centre
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(canvas.pixel(x, y), source.at(x, y)) << x << ", " << y;

  // Partly off the canvas on every side: the part that is on it lands exactly.
  for (auto [x, y] : {std::pair{-5, -7}, std::pair{9, 11}, std::pair{-12, 3}}) {
    Canvas shifted(16, 16);
    shifted.setBlend(alphaBlend);
    shifted.drawImage(makeImage(source, false), x, y);
    for (int row = 0; row < 16; ++row)
      for (int col = 0; col < 16; ++col) {
        const bool covered = source.contains(col - x, row - y);
        ASSERT_EQ(shifted.pixel(col, row), covered ? source.at(col - x, row - y) : 0xFF000000u)
            << col << ", " << row << " with the image at " << x << ", " << y;
      }
  }
}

TEST(Images, ScaledImagesAreSampledBilinearlyBetweenTexelCentres) {
  // A 4 x 4 alpha ramp, rows alike, drawn white on black at scale 2 from the top-left: pixel
  // centre X + 0.5 samples the image at (X + 0.5) / 2, a quarter or three quarters of the way
  // between texel centres, and outside the image counts as transparent.
  Pixmap ramp(4, 4);
  const uint8_t alphas[4] = {40, 80, 160, 240};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) ramp.at(x, y) = (uint32_t{alphas[x]} << 24) | 0xFFFFFF;
  Canvas canvas(10, 10);
  canvas.setBlend(alphaBlend);
  canvas.setScale(2, 2);
  canvas.drawImage(makeImage(ramp, false), 0, 0);

  const double across[10] = {30, 50, 70, 100, 140, 180, 220, 180, 60, 0};
  const double down[10] = {0.75, 1, 1, 1, 1, 1, 1, 0.75, 0.25, 0};
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      const auto expected = static_cast<uint8_t>(std::floor(across[x] * down[y]));
      EXPECT_EQ(blue(canvas.pixel(x, y)), expected) << x << ", " << y;
      EXPECT_EQ(canvas.pixel(x, y) >> 24, 0xFFu);
    }
}

TEST(Images, TurnedImagesLandWhereTheTransformSays) {
  // At 90 degrees texel (i, j), centre (i + 0.5, j + 0.5), goes to (x - j - 0.5, y + i + 0.5).
  const Image image = makeImage(whiteWithAlpha(3, 2, {10, 20, 30, 40, 50, 60}), false);
  Canvas canvas(6, 6);
  canvas.setBlend(lightBlend);
  canvas.setRotation(90);
  canvas.drawImage(image, 5, 1);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const int i = y - 1, j = 4 - x;
      const bool inside = i >= 0 && i < 3 && j >= 0 && j < 2;
      EXPECT_EQ(blue(canvas.pixel(x, y)), inside ? image.alpha[j * 3 + i] : 0) << x << ", " << y;
    }
}

TEST(Images, DrawingTouchesOnlyTheTransformedFootprint) {
  // A 4 x 4 opaque image at scale 2.5 turned by 30 degrees: every changed pixel lies within
  // half a texel (scaled) of the turned square, and the footprint is filled inside.
  Pixmap opaque(4, 4);
  std::fill(opaque.pixels.begin(), opaque.pixels.end(), 0xFFFFFFFFu);
  Canvas canvas(30, 30);
  canvas.setBlend(alphaBlend);
  canvas.setScale(2.5, 2.5);
  canvas.setRotation(30);
  canvas.drawImage(makeImage(opaque, true), 15, 14);
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) {
      const double dx = x + 0.5 - 15, dy = y + 0.5 - 14;
      const double u = (dx * c + dy * s) / 2.5, v = (-dx * s + dy * c) / 2.5;  // texels from the centre
      const double reach = std::max(std::abs(u), std::abs(v));
      if (reach >= 2.5) {
        EXPECT_EQ(canvas.pixel(x, y), 0xFF000000u) << x << ", " << y;
      } else if (reach <= 1.5) {
        EXPECT_EQ(canvas.pixel(x, y), 0xFFFFFFFFu) << x << ", " << y;
      }
    }

  // Far off the canvas, and shrunk to nothing: nothing is drawn, nothing is touched.
  Canvas untouched(8, 8);
  untouched.setBlend(alphaBlend);
  untouched.drawImage(makeImage(opaque, true), -1e7f, 3);
  untouched.setScale(0, 1);
  untouched.drawImage(makeImage(opaque, true), 4, 4);
  untouched.setScale(1e-12f, 1e-12f);
  untouched.drawImage(makeImage(opaque, true), 4, 4);
  for (uint32_t p : std::vector<uint32_t>(untouched.pixels(), untouched.pixels() + 64))
    EXPECT_EQ(p, 0xFF000000u);
}

struct BlendCase {
  const char* name;
  BlendMode mode;
  uint32_t destination;
  uint32_t texel;  // straight 0xAARRGGBB
  int red, green, blue;
  uint32_t expected;
};

TEST(Images, TintAndBlendsRoundDown) {
  const BlendCase cases[] = {
      {"alpha: white over grey", alphaBlend, 0xFF808080, 0x80FFFFFF, 255, 255, 255, 0xFFBFBFBF},
      {"alpha: tinted white", alphaBlend, 0xFF000000, 0xC8FFFFFF, 100, 50, 255, 0xFF4E27C8},
      {"alpha: tinted colour", alphaBlend, 0xFF000000, 0xFFFF8000, 128, 255, 255, 0xFF808000},
      {"alpha: opaque black", alphaBlend, 0xFF123456, 0xFF000000, 255, 255, 255, 0xFF000000},
      {"alpha: transparent", alphaBlend, 0xFF123456, 0x00FFFFFF, 255, 255, 255, 0xFF123456},
      {"light: adds", lightBlend, 0xFF102030, 0x10FFFFFF, 255, 255, 255, 0xFF203040},
      {"light: clamps at 255", lightBlend, 0xFFF0F0F0, 0x80FFFFFF, 255, 255, 255, 0xFFFFFFFF},
      {"light: tinted", lightBlend, 0xFF000000, 0xFFFFFFFF, 10, 20, 30, 0xFF0A141E},
      {"mask: half opaque replaces", maskBlend, 0xFF123456, 0x80FFFFFF, 10, 20, 30, 0xFF0A141E},
      {"mask: just under half is left out", maskBlend, 0xFF123456, 0x7FFFFFFF, 10, 20, 30, 0xFF123456},
      {"mask: texel colour tinted", maskBlend, 0xFF000000, 0xC0FF8000, 255, 128, 255, 0xFFFF4000},
  };
  for (const BlendCase& c : cases) {
    Canvas canvas(1, 1);
    canvas.pixels()[0] = c.destination;
    canvas.setBlend(c.mode);
    canvas.setColor(c.red, c.green, c.blue);
    canvas.drawImage(makeImage(pixmapOf(1, 1, {c.texel}), false), 0, 0);
    EXPECT_EQ(canvas.pixel(0, 0), c.expected) << c.name << ": 0x" << std::hex << canvas.pixel(0, 0);
  }
}

TEST(Images, AFaintBlackVeilDrawnAgainAndAgainFadesToExactlyBlack) {
  // Wide enough for the vector loops; every pixel fades alike.
  Canvas canvas = clearedCanvas(20, 2, 255, 255, 255, alphaBlend);
  canvas.setColor(0, 0, 0);
  Pixmap faint(20, 2);
  std::fill(faint.pixels.begin(), faint.pixels.end(), 0x08FFFFFFu);
  const Image veil = makeImage(faint, true);
  // The first frames keep (255 - 8) / 255 of the picture, rounded down: 247, then 239.
  const uint32_t expected[] = {0xFFF7F7F7u, 0xFFEFEFEFu};
  uint32_t previous = 255;
  int frames = 0;
  while (blue(canvas.pixel(13, 1)) != 0 && frames < 1000) {
    canvas.drawImage(veil, 10, 1);
    if (frames < 2) {
      ASSERT_EQ(canvas.pixel(13, 1), expected[frames]);
    }
    ASSERT_LT(blue(canvas.pixel(13, 1)), previous) << "stuck at " << previous;
    previous = blue(canvas.pixel(13, 1));
    ++frames;
  }
  for (int x = 0; x < 20; ++x) EXPECT_EQ(canvas.pixel(x, 0), 0xFF000000u) << x;
}

TEST(Images, SampledAndCopiedPathsAgreeOnWholePixelPositions) {
  // Scale 1 and rotation 0 at a whole-pixel offset copies (skipping transparent stretches);
  // a rotation of 360 degrees samples at texel centres to within rounding and skips nothing:
  // both must give the same picture. Rows hold transparent gaps of 1 to 20 texels, at their
  // ends too, and a row with nothing visible.
  std::mt19937 random(11);
  for (uint32_t background : {0x00000000u, 0x00FFFFFFu}) {
    Pixmap source(45, 7);
    for (int y = 0; y < source.height; ++y) {
      int x = y % 3;  // leading gap
      while (x < source.width && y != 4) {
        const int visible = 1 + static_cast<int>(random() % 4), gap = 1 + static_cast<int>(random() % 20);
        for (int k = 0; k < visible && x < source.width; ++k, ++x)
          source.at(x, y) = background ? (random() | 0x01000000u) | 0xFFFFFF : random() | 0x01000000u;
        for (int k = 0; k < gap && x < source.width; ++k, ++x) source.at(x, y) = background;
      }
      if (y == 4)
        for (x = 0; x < source.width; ++x) source.at(x, y) = background;
    }
    const Image image = makeImage(source, true);
    EXPECT_EQ(image.alphaOnly, background != 0);
    for (BlendMode mode : {alphaBlend, lightBlend}) {
      Canvas copied = clearedCanvas(52, 12, 30, 60, 90, mode);
      Canvas sampled = clearedCanvas(52, 12, 30, 60, 90, mode);
      for (Canvas* canvas : {&copied, &sampled}) canvas->setColor(200, 255, 100);
      copied.drawImage(image, 25.5, 5.5);
      sampled.setRotation(360);
      sampled.drawImage(image, 25.5, 5.5);
      for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 52; ++x)
          ASSERT_EQ(copied.pixel(x, y), sampled.pixel(x, y)) << x << ", " << y << " in mode " << mode;
    }
  }
}

TEST(Images, VectorAndPlainLoopsPaintTheSamePixels) {
  // Random pictures under every blend, tint and placement kind; long rows reach the vector
  // loops (those the processor has) and their plain tails.
  std::mt19937 random(5);
  Pixmap white(37, 23), coloured(37, 23);
  for (uint32_t& p : white.pixels) p = (random() % 4 == 0 ? 0u : random() << 24) | 0xFFFFFF;
  for (uint32_t& p : coloured.pixels) p = random();
  struct Placement {
    float x, y, sx, sy, degrees;
  };
  // The handle is (18.5, 11.5): half-pixel anchors align the image with whole pixels.
  const Placement placements[] = {
      {20.5f, 17.5f, 1, 1, 0}, {3.5f, 30.5f, 1, 1, 0}, {20.3f, 17.8f, 1, 1, 0}, {21, 19, 2.5f, 1.7f, 30},
      {12, 26, 3, 3, -111}, {30, 12, 0.6f, 0.9f, 200}};
  for (const Pixmap* source : {&white, &coloured})
    for (BlendMode mode : {alphaBlend, lightBlend, maskBlend})
      for (const auto& [red, green, blue] : {std::tuple{255, 255, 255}, std::tuple{0, 0, 0}, std::tuple{250, 37, 128}})
        for (const Placement& at : placements) {
          Pixmap start(48, 40);
          for (uint32_t& p : start.pixels) p = random() | 0xFF000000u;
          const Image image = makeImage(*source, true);
          std::vector<uint32_t> results[3];
          for (VectorRuns runs : {VectorRuns::none, VectorRuns::sse2, VectorRuns::avx2}) {
            const VectorRuns used = useVectorRuns(runs);
            Canvas canvas(48, 40);
            std::copy(start.pixels.begin(), start.pixels.end(), canvas.pixels());
            canvas.setBlend(mode);
            canvas.setColor(red, green, blue);
            canvas.setScale(at.sx, at.sy);
            canvas.setRotation(at.degrees);
            canvas.drawImage(image, at.x, at.y);
            results[static_cast<int>(used)].assign(canvas.pixels(), canvas.pixels() + 48 * 40);
          }
          useVectorRuns(VectorRuns::avx2);
          for (int kind : {1, 2}) {
            if (results[kind].empty()) continue;  // not on this processor
            ASSERT_EQ(results[0], results[kind])
                << "vector kind " << kind << ", mode " << mode << ", image " << (source == &white ? "white" : "coloured")
                << ", colour " << red << " " << green << " " << blue << ", at " << at.x << ", " << at.y << " scale "
                << at.sx << " turn " << at.degrees;
          }
        }
}

}  // namespace

TEST(Images, SmallImageTurnedByNinetyDegreesTouchesOnlyItsFootprint) {
  // A quarter turn makes one inverse step almost, but not exactly, zero; rows that miss the image
  // must be skipped, not walked with bounds far outside the buffer.
  Pixmap opaque(160, 160);
  std::fill(opaque.pixels.begin(), opaque.pixels.end(), 0xFFFFFFFFu);
  const Image image = makeImage(opaque, true);
  Canvas canvas(640, 640);
  canvas.setBlend(alphaBlend);
  canvas.setScale(0.1f, 0.1f);
  canvas.setRotation(90);
  canvas.drawImage(image, 320, 512);
  for (int y = 0; y < 640; ++y)
    for (int x = 0; x < 640; ++x) {
      if (canvas.pixel(x, y) == 0xFF000000u) continue;
      EXPECT_TRUE(std::abs(x + 0.5 - 320) <= 9 && std::abs(y + 0.5 - 512) <= 9) << x << ", " << y;
    }
}
