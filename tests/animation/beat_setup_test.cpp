// What a beat chooses when it begins: painting, brush, hue and shade.
#include <gtest/gtest.h>

#include <algorithm>

#include "animation/beat_fixture.h"

namespace {
constexpr uint8_t unknownPainting = 7;  // only sets the beat up, draws nothing

class BeatSetUpTest : public BeatFixture {};

// The starting row is the last row plus its step, wrapped into the 192 rows of the palette: 180 +
// 32 = 212 becomes 20, and 5 - 32 = -27 becomes 165.
TEST_F(BeatSetUpTest, OrdinaryBeatGoesOnFromWhereTheLastHueEnded) {
  struct Case {
    int32_t hue, step, expectedStart;
  };
  const Case cases[] = {{180, 32, 20}, {5, -32, 165}, {0, -16, 176}, {191, 16, 15}};
  for (const Case& c : cases) {
    animator->setHue({c.hue, c.step});
    ASSERT_FALSE(beat(0, 400, unknownPainting, 0).has_value());
    const HueState hue = animator->hue();
    EXPECT_EQ(hue.row, c.expectedStart) << c.hue << " + " << c.step;
    // The step for the next beat is drawn at random, so only membership in the four ordinary steps
    // can be checked.
    EXPECT_TRUE(hue.step == -32 || hue.step == -16 || hue.step == 16 || hue.step == 32) << hue.step;
  }
}

// Column 31 is the pure hue and 62 the lightest. A start at 10 must end between 31 and 41, a start
// at 50 between 19 and 50, so neither leaves the palette. The 300 beats are there to see both
// directions of the random choice.
TEST_F(BeatSetUpTest, ShadeAlwaysStaysInsideThePalette) {
  bool sawDarkStart = false, sawLightStart = false;
  for (int i = 0; i < 300; ++i) {
    ASSERT_FALSE(beat(0, 400, unknownPainting, 0).has_value());
    const int from = animator->shade().column, to = from + animator->shade().change;
    ASSERT_GE(from, 0);
    ASSERT_LE(from, 62);
    if (from <= 31) {
      sawDarkStart = true;
      EXPECT_GE(to, 31) << from;  // reaches at least the pure hue
      EXPECT_LE(to, from + 31) << from;
    } else {
      sawLightStart = true;
      EXPECT_GE(to, from - 31) << from;
      EXPECT_LE(to, from) << from;
    }
  }
  EXPECT_TRUE(sawDarkStart && sawLightStart);
}

TEST_F(BeatSetUpTest, FullVarietyIgnoresGivenPaintingAndBrush) {
  for (int n = 0; n < 8; ++n) {
    // Painting 9 and brush 200 name nothing that can be drawn, so copies appear only if the beat
    // replaced both with its own choice.
    ASSERT_FALSE(beat(1, 300, 9, 200).has_value());
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(animator->hue().step, 64);
    bool anyCopy = false;
    const BrushImages& brushes = animator->looks().brushes;
    for (const auto& frame : frames) {
      for (const BrushCopy& copy : frame.copies) {
        anyCopy = true;
        EXPECT_TRUE(std::any_of(brushes.begin(), brushes.end(), [&](const ImagePtr& b) { return b.get() == copy.brush; }));
      }
    }
    EXPECT_TRUE(anyCopy);
    // The next ordinary beat starts a third of the wheel further on.
    const int32_t fullVarietyHue = animator->hue().row;
    ASSERT_FALSE(beat(0, 400, unknownPainting, 0).has_value());
    EXPECT_EQ(animator->hue().row, (fullVarietyHue + 64) % 192);
  }
}

TEST_F(BeatSetUpTest, OnlyExactlyOneIsFullVariety) {
  for (uint8_t variety : {0, 2, 255}) {
    ASSERT_FALSE(beat(variety, 300, 0, 3).has_value());
    ASSERT_FALSE(frames.empty());
    for (const auto& frame : frames) {
      ASSERT_EQ(frame.copies.size(), 1u);  // zoom: one copy, at the centre
      // The given brush and painting are kept, in contrast to full variety, which would choose its
      // own and step the hue by 64.
      EXPECT_EQ(frame.copies[0].brush, brush(3));
      EXPECT_EQ(frame.copies[0].x, 320.0f);
      EXPECT_EQ(frame.copies[0].y, 320.0f);
    }
    EXPECT_NE(animator->hue().step, 64);
  }
}
}  // namespace
