/*
 * Draws one pixel per colour on a canvas, grabs the same area as an alpha mask and as a
 * black-keyed image, and compares both with listed values. The mask is white with the red level as
 * its alpha; the keyed image keeps the colour opaque unless it is exactly black, so (0, 0, 1)
 * vanishes from the first and stays in the second.
 */
#include <gtest/gtest.h>

#include "images/image_pixels.h"
#include "images/veil_images.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/window.h"

namespace {
TEST(MaskConversionTest, AlphaMaskTakesRedAndBlackKeyTakesOnlyExactBlack) {
  struct Case {
    int red, green, blue;
    uint32_t alphaMask, blackKeyed;
  };
  const Case cases[] = {
      {0x80, 0x12, 0x34, 0x80FFFFFFu, 0xFF801234u},
      {0x80, 0xFF, 0x00, 0x80FFFFFFu, 0xFF80FF00u},
      {0, 0, 0, 0x00000000u, 0x00000000u},  // transparent: no colour kept
      {0xFF, 0, 0, 0xFFFFFFFFu, 0xFFFF0000u},
      {0xFF, 0x20, 0x77, 0xFFFFFFFFu, 0xFFFF2077u},
      {1, 1, 1, 0x01FFFFFFu, 0xFF010101u},
      {48, 48, 48, 0x30FFFFFFu, 0xFF303030u},
      {0, 0, 1, 0x00000000u, 0xFF000001u},
  };
  Canvas canvas(64, 64);
  canvas.setBlend(alphaBlend);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    canvas.setColor(c.red, c.green, c.blue);
    // Every other column stays empty, so a grab shifted by one column would read background.
    canvas.fillRect(static_cast<float>(2 * i + 1), 3, 1, 1);
  }
  // Grabbed from (1, 2): the rectangle's own coordinates start there.
  const ImagePtr mask = grabAlphaMask(canvas, 20, 5, 1, 2);
  const ImagePtr keyed = grabBlackKeyed(canvas, 20, 5, 1, 2);
  ASSERT_EQ(mask->width, 20);
  ASSERT_EQ(mask->height, 5);
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Canvas pixel (2i + 1, 3) less the grab's origin (1, 2) gives (2i, 1).
    const int x = static_cast<int>(2 * i), y = 1;
    EXPECT_EQ(imagePixel(*mask, x, y), cases[i].alphaMask) << "case " << i;
    EXPECT_EQ(imagePixel(*keyed, x, y), cases[i].blackKeyed) << "case " << i;
  }
  // The untouched background is black: transparent in both.
  EXPECT_EQ(imagePixel(*mask, 1, 0), 0x00000000u);
  EXPECT_EQ(imagePixel(*keyed, 0, 0), 0x00000000u);
}
}  // namespace
