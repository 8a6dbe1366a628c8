// Where the painting kinds put their copies, watched through the copies they draw.
#include "animation/painting_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include "animation/beat_fixture.h"
#include "animation/palette.h"
#include "images/brush_images.h"

namespace {
class PaintingKindsTest : public BeatFixture {};

// The direction of a copy as seen from the window centre, in degrees -180..180.
double angleOf(const BrushCopy& copy) {
  return std::atan2(copy.y - 320.0, copy.x - 320.0) * 180.0 / 3.14159265358979323846;
}

double distanceOf(const BrushCopy& copy) { return std::hypot(copy.x - 320.0, copy.y - 320.0); }

// a - b as an angle in -180..180.
double angleBetween(double a, double b) { return std::remainder(a - b, 360.0); }

TEST_F(PaintingKindsTest, SevenCopiesOfARingStand51DegreesApart) {
  struct Case {
    const char* kind;
    void (*setUp)();
    void (*paint)(const ImagePtr&, float);
    double radius;
  };
  const Case cases[] = {{"pulseRing", setUpPulseRing, pulseRing, 160},
                        {"bloomRing", setUpBloomRing, bloomRing, 192}};
  for (const Case& c : cases) {
    c.setUp();
    copyCount = 7;
    copySpacing = 360 / copyCount;
    orbitState[0] = 10;
    looseCopies.clear();
    c.paint(brushImages[0], 0.5f);  // mid-beat: the pulsing ring is at its smallest radius
    ASSERT_EQ(looseCopies.size(), 7u) << c.kind;
    for (int i = 0; i < 7; ++i) {
      const double expected = 10 + 51 * i;
      EXPECT_NEAR(angleBetween(angleOf(looseCopies[i]), expected), 0, 1e-3) << c.kind << " copy " << i;
      EXPECT_FLOAT_EQ(looseCopies[i].rotation, static_cast<float>(expected)) << c.kind;  // radial
      EXPECT_NEAR(distanceOf(looseCopies[i]), c.radius, 1e-3) << c.kind;
    }
    // The ring does not close evenly: 54 degrees from the last copy back to the first.
    EXPECT_NEAR(angleBetween(angleOf(looseCopies[0]), angleOf(looseCopies[6])), 54, 1e-3);
  }
}

TEST_F(PaintingKindsTest, BloomRingStartsWhereTheLastRingOrSpiralBegan) {
  // The first ring of the run blooms to the right of the centre.
  ASSERT_FALSE(beat(0, 200, bloomRingPainting, 0).has_value());
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames[0].copies[0].rotation, 0.0f);
  EXPECT_NEAR(angleOf(frames[0].copies[0]), 0, 1e-3);

  // After a spiral, at the spiral's start angle, not where it ended.
  ASSERT_FALSE(beat(0, 200, spiralBurstPainting, 0).has_value());
  orbitState[0] = -100;
  orbitState[1] = 50;
  ASSERT_FALSE(beat(0, 200, bloomRingPainting, 0).has_value());
  ASSERT_FALSE(frames.empty());
  for (const auto& frame : frames) {
    EXPECT_EQ(frame.copies[0].rotation, -100.0f);
    EXPECT_NEAR(angleOf(frame.copies[0]), -100, 1e-3);
  }
}

TEST_F(PaintingKindsTest, SpiralTurnsInWholeDegreesTruncatedTowardZero) {
  struct Case {
    float start, turn;
    int firstAngle;
  };
  const Case cases[] = {{-10, 21, 0}, {-10, -21, -20}, {30, 5, 32}, {-30, 5, -27}};
  for (const Case& c : cases) {
    setUpSpiralBurst();
    copyCount = 3;
    copySpacing = 120;
    orbitState[0] = c.start;
    orbitState[1] = c.turn;
    looseCopies.clear();
    spiralBurst(brushImages[0], 0.5f);
    ASSERT_EQ(looseCopies.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(angleBetween(angleOf(looseCopies[i]), c.firstAngle + 120 * i), 0, 1e-3)
          << c.start << " + 0.5 * " << c.turn << ", copy " << i;
      EXPECT_NEAR(distanceOf(looseCopies[i]), 160, 1e-3);
    }
  }
}

TEST_F(PaintingKindsTest, FlashesSplitTheBeatIntoSubBeatsOfAtLeast100Ms) {
  struct Case {
    float duration, subLength;
  };
  const Case cases[] = {{1000, 100}, {250, 125}, {199, 199}, {99, std::numeric_limits<float>::infinity()}};
  for (const Case& c : cases) {
    setUpFlashes(c.duration, 1234);
    EXPECT_EQ(subLength, c.subLength) << c.duration;
    EXPECT_EQ(subStart, 1234);
  }
}

TEST_F(PaintingKindsTest, ShortFlashBeatFlashesInEveryFrameAtOnePlace) {
  ASSERT_FALSE(beat(0, 99, flashesPainting, 1).has_value());
  ASSERT_GE(frames.size(), 5u);
  for (const auto& frame : frames) {
    ASSERT_EQ(frame.copies.size(), 1u);
    const BrushCopy& copy = frame.copies[0];
    const BrushCopy& first = frames[0].copies[0];
    EXPECT_EQ(copy.x, first.x);
    EXPECT_EQ(copy.y, first.y);
    EXPECT_EQ(copy.scale, first.scale);
    EXPECT_EQ(std::tie(copy.red, copy.green, copy.blue), std::tie(first.red, first.green, first.blue));
    EXPECT_EQ(copy.blend, lightBlend);
  }
}

TEST_F(PaintingKindsTest, FlashTakesThePaletteColourOfItsShade) {
  struct Case {
    int32_t shade;
    int red, green, blue;
  };
  for (const Case c : {Case{31, 255, 0, 0}, Case{62, 255, 248, 248}}) {
    setUpFlashes(1000, millisecs());
    hueState[0] = 0;
    shadeState[0] = c.shade;
    looseCopies.clear();
    flashes(brushImages[0]);
    ASSERT_EQ(looseCopies.size(), 1u);
    EXPECT_EQ(looseCopies[0].red, c.red);
    EXPECT_EQ(looseCopies[0].green, c.green);
    EXPECT_EQ(looseCopies[0].blue, c.blue);
    EXPECT_EQ(looseCopies[0].blend, lightBlend);
  }
}

TEST_F(PaintingKindsTest, LateFlashBeatShowsNoFlashInItsFirstFrames) {
  ASSERT_FALSE(beat(0, 1000, flashesPainting, 0, -60).has_value());
  ASSERT_GE(frames.size(), 4u);
  EXPECT_TRUE(frames[0].copies.empty());
  EXPECT_TRUE(frames[1].copies.empty());
  int framesWithFlash = 0;
  for (const auto& frame : frames) framesWithFlash += !frame.copies.empty();
  EXPECT_GT(framesWithFlash, 10);
}

TEST_F(PaintingKindsTest, NextFlashJumps90To150DegreesOn) {
  ASSERT_FALSE(beat(0, 2000, flashesPainting, 0).has_value());
  std::vector<BrushCopy> flashesSeen;
  for (const auto& frame : frames) {
    for (const BrushCopy& copy : frame.copies) {
      if (flashesSeen.empty() || copy.rotation != flashesSeen.back().rotation) flashesSeen.push_back(copy);
    }
  }
  ASSERT_GE(flashesSeen.size(), 15u);
  for (size_t i = 0; i < flashesSeen.size(); ++i) {
    const BrushCopy& flash = flashesSeen[i];
    EXPECT_NEAR(angleBetween(angleOf(flash), flash.rotation), 0, 1e-2);  // stands radially
    EXPECT_GE(distanceOf(flash), 64 - 1e-3);
    EXPECT_LE(distanceOf(flash), 256 + 1e-3);
    EXPECT_GE(flash.scale, 0.2f);
    EXPECT_LT(flash.scale, 1.0f);
    if (i > 0) {
      const float jump = flash.rotation - flashesSeen[i - 1].rotation;
      EXPECT_GE(jump, 90);
      EXPECT_LE(jump, 150);
    }
  }
}
}  // namespace
