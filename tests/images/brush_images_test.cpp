/*
 * Checks the pixels of the seven brush images, each read over x and y from 0 to 159 with the
 * middle at 80. The tests read through brushPixel, whose first use runs start-up once with a fixed
 * seed, so they can run alone or in any order. Shapes that can be worked out are compared with
 * exact values, while the triangles are only held to bounds. The last test looks at the cleared
 * back buffer instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "made_images.h"

namespace {
TEST(BrushImagesTest, ListedPixels) {
  struct Case {
    int brush, x, y;
    uint32_t alpha;
  };
  // Integer division makes 255 * 41 / 80 equal 130. Neighbouring points pin an edge: brush 4 has
  // alpha 0 at (120, 80) and 12 at (121, 80).
  const Case cases[] = {
      {0, 80, 80, 255}, {0, 0, 0, 0},     {0, 79, 40, 255 * 41 / 80},
      {1, 0, 0, 3},     {1, 0, 80, 3},    {1, 10, 50, 35},   {1, 79, 79, 255}, {1, 80, 80, 255},
      {1, 159, 159, 3}, {1, 30, 100, 98},
      {2, 0, 0, 0},     {2, 80, 80, 255}, {2, 30, 30, 0},    {2, 130, 130, 0},
      {3, 80, 80, 0},   {3, 140, 80, 255}, {3, 0, 0, 0},
      {4, 0, 0, 12},    {4, 19, 19, 255}, {4, 20, 50, 242},  {4, 38, 80, 12},  {4, 39, 39, 0},
      {4, 80, 80, 0},   {4, 159, 0, 12},  {4, 120, 120, 0}, {4, 121, 80, 12}, {4, 120, 80, 0},
  };
  for (const Case& c : cases) {
    const uint32_t p = brushPixel(c.brush, c.x, c.y);
    EXPECT_EQ(alphaOf(p), c.alpha) << "brush " << c.brush << " at " << c.x << "," << c.y;
    if (alphaOf(p) != 0) EXPECT_EQ(p & 0x00FFFFFFu, 0x00FFFFFFu) << "brush " << c.brush;
  }
}

TEST(BrushImagesTest, StarTipsTouchTheMiddlesOfTheEdges) {
  struct Tip {
    const char* where;
    int x0, y0, x1, y1;  // a few pixels at the tip, inclusive
  };
  const Tip tips[] = {{"left", 0, 79, 3, 80}, {"right", 156, 79, 159, 80},
                      {"top", 79, 0, 80, 3},  {"bottom", 79, 156, 80, 159}};
  // Only the strongest alpha in each patch counts, so one lit pixel is enough, but none may exceed
  // 12. The patches straddle the middle line, which runs between pixels 79 and 80.
  for (const Tip& tip : tips) {
    uint32_t most = 0;
    for (int y = tip.y0; y <= tip.y1; ++y) {
      for (int x = tip.x0; x <= tip.x1; ++x) most = std::max(most, alphaOf(brushPixel(2, x, y)));
    }
    EXPECT_GT(most, 0u) << tip.where;  // the outermost passes, faint
    EXPECT_LE(most, 12u) << tip.where;
  }
}

TEST(BrushImagesTest, TrianglesAreHardWhiteAndCrowdAboutTheMiddle) {
  // Triangle centres lie at most 71 px from (80, 80) and corners 4.8 px from their centre.
  int opaque = 0;
  for (int y = 0; y < 160; ++y) {
    for (int x = 0; x < 160; ++x) {
      const uint32_t p = brushPixel(5, x, y);
      ASSERT_TRUE(p == 0x00000000u || p == 0xFFFFFFFFu) << x << "," << y << ": " << std::hex << p;
      if (p != 0) {
        ++opaque;
        // Half a pixel is added to measure from the pixel's centre; 71 + 4.8 = 75.8 px is the
        // farthest a corner can reach.
        EXPECT_LE(std::hypot(x + 0.5 - 80, y + 0.5 - 80), 71 + 4.8) << x << "," << y;
      }
    }
  }
  // 48 triangles of about 30 px each, some overlapping.
  EXPECT_GT(opaque, 200);
  // Without overlap the area would be about 48 * 30 = 1440 px; the bounds of 200 and 1920 leave
  // room for overlap and for rounding at the edges.
  EXPECT_LE(opaque, 48 * 40);
}

TEST(BrushImagesTest, DotPatternIs553DotsOnASixPixelGrid) {
  int dots = 0;
  for (int y = 0; y < 160; ++y) {
    for (int x = 0; x < 160; ++x) {
      const uint32_t p = brushPixel(6, x, y);
      ASSERT_TRUE(p == 0x00000000u || p == 0xFFFFFFFFu) << x << "," << y;
      // x - x % 6 is the dot's left column, so a dot is kept or dropped whole by its top left
      // pixel, within 80 px of the middle (80 * 80 = 6400). Pixel (79, 79) belongs to the dot at
      // (78, 78).
      const bool onDot = x % 6 < 2 && y % 6 < 2 && (x - x % 6 - 80) * (x - x % 6 - 80) +
                                                               (y - y % 6 - 80) * (y - y % 6 - 80) <=
                                                           6400;
      EXPECT_EQ(p != 0, onDot) << x << "," << y;
      if (p != 0 && x % 6 == 0 && y % 6 == 0) ++dots;
    }
  }
  EXPECT_EQ(dots, 553);
  EXPECT_EQ(brushPixel(6, 78, 78), 0xFFFFFFFFu);
  EXPECT_EQ(brushPixel(6, 79, 79), 0xFFFFFFFFu);
  // 80 % 6 is 2, just past a two-pixel dot, so this point and the two below fall in gaps.
  EXPECT_EQ(brushPixel(6, 80, 80), 0x00000000u);
  EXPECT_EQ(brushPixel(6, 0, 80), 0x00000000u);
  EXPECT_EQ(brushPixel(6, 80, 0), 0x00000000u);
}

TEST(BrushImagesTest, ClearColourIsBlackAfterStartUp) {
  EXPECT_EQ(madeImages().clearedPixel, 0xFF000000u);
}
}  // namespace
