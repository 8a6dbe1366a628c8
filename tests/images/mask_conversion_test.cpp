#include <gtest/gtest.h>

#include "images/image_pixels.h"
#include "images/veil_images.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/window.h"

namespace {
// A fully transparent pixel has no colour left once stored premultiplied: compare its alpha only.
void expectPixel(uint32_t actual, uint32_t expected, size_t which) {
  if ((expected >> 24) == 0) {
    EXPECT_EQ(actual >> 24, 0u) << "case " << which;
  } else {
    EXPECT_EQ(actual, expected) << "case " << which;
  }
}

TEST(MaskConversionTest, AlphaMaskTakesRedAndBlackKeyTakesOnlyExactBlack) {
  struct Case {
    int red, green, blue;
    uint32_t alphaMask, blackKeyed;
  };
  const Case cases[] = {
      {0x80, 0x12, 0x34, 0x80FFFFFFu, 0xFF801234u},
      {0x80, 0xFF, 0x00, 0x80FFFFFFu, 0xFF80FF00u},
      {0, 0, 0, 0x00FFFFFFu, 0x00000000u},
      {0xFF, 0, 0, 0xFFFFFFFFu, 0xFFFF0000u},
      {0xFF, 0x20, 0x77, 0xFFFFFFFFu, 0xFFFF2077u},
      {1, 1, 1, 0x01FFFFFFu, 0xFF010101u},
      {48, 48, 48, 0x30FFFFFFu, 0xFF303030u},
      {0, 0, 1, 0x00FFFFFFu, 0xFF000001u},
  };
  HeadlessRun run;
  run.run([] {
    openWindow(64, 64, true, 60, 0);
    setBlend(alphaBlend);
  });
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    setColor(c.red, c.green, c.blue);
    fillRect(static_cast<float>(2 * i + 1), 3, 1, 1);
  }
  // Grabbed from (1, 2): the rectangle's own coordinates start there.
  const ImagePtr mask = grabAlphaMask(20, 5, 1, 2);
  const ImagePtr keyed = grabBlackKeyed(20, 5, 1, 2);
  ASSERT_EQ(mask->width, 20);
  ASSERT_EQ(mask->height, 5);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const int x = static_cast<int>(2 * i), y = 1;
    expectPixel(imagePixel(*mask, x, y), cases[i].alphaMask, i);
    EXPECT_EQ(imagePixel(*keyed, x, y), cases[i].blackKeyed) << "case " << i;
  }
  // The untouched background is black: transparent in both.
  expectPixel(imagePixel(*mask, 1, 0), 0x00FFFFFFu, 99);
  EXPECT_EQ(imagePixel(*keyed, 0, 0), 0x00000000u);
}
}  // namespace
