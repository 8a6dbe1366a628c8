/*
 * Checks the seven 640 x 640 veil images, the frame shown while they are made, and how many random
 * numbers making them takes. Veil 0 is grey and either opaque or transparent; veils 1 to 6 are
 * white and differ only in alpha. Most tests read the images that madeImages keeps from one
 * start-up, while the last makes its own in a separate headless run, since it must control the
 * seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "images/degrees.h"
#include "images/screen.h"
#include "made_images.h"
#include "platform/clock.h"
#include "platform/headless/headless_backend.h"

namespace {
// The lowest alpha expected in the fade veils, also passed to makeVeilImages in the last test.
constexpr int faint = 8;

// The pixel whose centre lies nearest to the given distance and direction from the middle.
std::pair<int, int> pixelAt(double distance, double degrees) {
  // Pixel k covers k to k + 1, so rounding down finds the pixel that holds the point: distance 4
  // at 0 degrees gives (324, 320).
  return {static_cast<int>(std::floor(320 + distance * cosDeg(degrees))),
          static_cast<int>(std::floor(320 + distance * sinDeg(degrees)))};
}

TEST(VeilImagesTest, RimIsTransparentInsideAndGreyOutside) {
  EXPECT_EQ(alphaOf(veilPixel(0, 320, 320)), 0u);
  EXPECT_EQ(alphaOf(veilPixel(0, 320, 10)), 0u);
  EXPECT_EQ(veilPixel(0, 0, 0), 0xFF303030u);
  EXPECT_EQ(veilPixel(0, 639, 639), 0xFF303030u);
  // Outwards from radius 320 the grey rises through these levels, one pixel of radius each
  // (the first band ends at 320.78), and is 48 from 336.78 on. Checked along a diagonal, away
  // from the band edges.
  const int levels[] = {2, 4, 7, 10, 12, 15, 18, 21, 23, 26, 29, 31, 34, 37, 39, 42, 45, 48};
  int checked = 0;
  for (int k = 320; k < 640; ++k) {
    const double d = std::sqrt(2.0) * (k + 0.5 - 320);
    if (d < 320) continue;
    // The outer edge of the band that d lies in. For k = 548, d is about 323.15, which gives band
    // 3 and grey 10.
    const double bandEdge = d < 320.78 ? 320.78 : 320.78 + std::floor(d - 320.78) + 1;
    // Within 0.05 px of an edge, rounding could put the pixel in either band, so it is skipped.
    if (bandEdge - d < 0.05 || d - (bandEdge - 1) < 0.05) continue;
    const int band = d < 320.78 ? 0 : std::min(17, 1 + static_cast<int>(std::floor(d - 320.78)));
    const uint32_t g = levels[band];
    EXPECT_EQ(veilPixel(0, k, k), 0xFF000000u | g << 16 | g << 8 | g) << "at " << d << " px";
    ++checked;
  }
  // Keeps the loop from passing because it skipped nearly everything.
  EXPECT_GT(checked, 15);
  for (int y = 0; y < 640; ++y) {
    for (int x = 0; x < 640; ++x) {
      const uint32_t p = veilPixel(0, x, y);
      const uint32_t a = alphaOf(p);
      ASSERT_TRUE(a == 0 || a == 255) << x << "," << y;
      if (a == 255) {
        const uint32_t g = p & 0xFF;
        ASSERT_EQ(p, 0xFF000000u | g << 16 | g << 8 | g) << x << "," << y;
        // Inside the disc the rim must be transparent, not opaque black, or it would cover what
        // lies beneath.
        ASSERT_GE(g, 2u) << "opaque black at " << x << "," << y;
        ASSERT_LE(g, 48u);
      }
    }
  }
}

TEST(VeilImagesTest, FadeVeilsHoldOnlyWhiteInTheirAlphaLevels) {
  // Indexed by element; the first set is empty because veil 0 is not looked at here. Whole sets
  // are compared, so a missing level fails as well as an extra one, such as a smoothed edge.
  const std::set<uint32_t> levels[7] = {
      {}, {faint, 48, 255}, {faint, 255}, {faint, 48}, {faint, 48}, {faint, 48}, {faint, 48}};
  for (int element = 1; element <= 6; ++element) {
    std::set<uint32_t> alphas;
    for (int y = 0; y < 640; ++y) {
      for (int x = 0; x < 640; ++x) {
        const uint32_t p = veilPixel(element, x, y);
        ASSERT_EQ(p & 0x00FFFFFFu, 0x00FFFFFFu) << "element " << element << " at " << x << "," << y;
        alphas.insert(alphaOf(p));
      }
    }
    EXPECT_EQ(alphas, levels[element]) << "element " << element;
  }
}

TEST(VeilImagesTest, ListedPixelsOfTheFadeVeils) {
  struct Case {
    int element;
    double distance, degrees;
    uint32_t alpha;
  };
  // At 200 px, element 6 changes between faint and 48 at each step of 3 degrees, and the points
  // lie away from the changes. At 10 px the direction that gave 48 is faint.
  const Case cases[] = {
      {1, 4, 0, 255},      {1, 316, 90, faint}, {1, 308, 180, 255}, {1, 300, 0, faint},
      {6, 200, 1.5, faint}, {6, 200, 4.5, 48},   {6, 200, 7.5, faint}, {6, 200, -1.5, 48},
      {6, 10, 4.5, faint},  {5, 3, 0, faint},
  };
  for (const Case& c : cases) {
    const auto [x, y] = pixelAt(c.distance, c.degrees);
    EXPECT_EQ(alphaOf(veilPixel(c.element, x, y)), c.alpha)
        << "element " << c.element << " at " << c.distance << " px, " << c.degrees << " degrees";
  }
  struct Corner {
    int element, x, y;
    uint32_t alpha;
  };
  // These are given as plain pixels, since they test the image's borders and corners rather than a
  // distance from the middle.
  const Corner corners[] = {
      {1, 0, 0, 48},      {2, 0, 0, faint}, {2, 16, 0, 255}, {2, 16, 16, faint}, {2, 639, 639, faint},
      {4, 0, 0, 48},    {4, 8, 8, faint}, {5, 0, 0, 48},      {6, 0, 0, 48},
      {6, 639, 320, faint}, {6, 320, 639, 48},
  };
  for (const Corner& c : corners) {
    EXPECT_EQ(alphaOf(veilPixel(c.element, c.x, c.y)), c.alpha)
        << "element " << c.element << " at " << c.x << "," << c.y;
  }
}

TEST(VeilImagesTest, WaitMessageIsTheOnlyFrameAndShowsNoFadeVeil) {
  const MadeImages& made = madeImages();
  ASSERT_EQ(made.framesPresented, 1);
  const Pixmap& frame = made.waitFrame;
  ASSERT_EQ(frame.width, 640);
  const uint32_t textColour = 0xFFA08C78u;  // (160, 140, 120)
  int textPixels = 0;
  for (int y = 0; y < 640; ++y) {
    for (int x = 0; x < 640; ++x) {
      const uint32_t p = frame.at(x, y);
      // The message's box is 23 * 8 = 184 px wide and 16 high: x from 240 to 423, y from 320 to
      // 335.
      const bool inMessage = x >= 240 && x < 240 + 23 * 8 && y >= 320 && y < 336;
      if (p == textColour) {
        ASSERT_TRUE(inMessage) << x << "," << y;
        ++textPixels;
        continue;
      }
      // Everything else is the rim drawing: its greys, and black inside the disc.
      const uint32_t rim = veilPixel(0, x, y);
      // Where the rim is transparent the black screen shows through. A fade veil left on the
      // screen would lighten these pixels and fail here.
      const uint32_t expected = alphaOf(rim) == 0 ? 0xFF000000u : rim;
      ASSERT_EQ(p, expected) << x << "," << y;
    }
  }
  // Without this, a frame with no message at all would pass.
  EXPECT_GT(textPixels, 100);
}

TEST(VeilImagesTest, LettersAndDigitRingsDrawTheirCountOfRandomNumbers) {
  // 72 x 54 letters of two draws each, then 3075 digits on 25 rings: replaying that many draws
  // from the same seed must leave the generator where making the veils left it.
  constexpr int draws = 72 * 54 * 2 + 3075;
  // 72 * 54 * 2 + 3075 = 10851 draws.
  HeadlessRun run{77};
  int afterVeils = 0, afterReplay = 0;
  run.run([&] {
    // Seeded again inside the run, so that numbers drawn before this point do not count.
    seedRandom(77);
    Canvas canvas(640, 640);
    makeVeilImages(canvas, faint);
    // The next number stands for the generator's state: one draw too many or too few would very
    // likely change it.
    afterVeils = randInt(0, 1 << 30);
    seedRandom(77);
    // The values are thrown away; only the number of draws matters.
    for (int i = 0; i < draws; ++i) randInt(0, 9);
    afterReplay = randInt(0, 1 << 30);
  });
  EXPECT_EQ(afterVeils, afterReplay);
}
}  // namespace
