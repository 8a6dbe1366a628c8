// Where the painting kinds put their copies, watched through the copies they draw.
#include "animation/painting_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <tuple>

#include "animation/beat_fixture.h"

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
  // Integer division cuts 360 / 7 to 51, so the seven copies span 6 * 51 = 306 degrees and leave a
  // last gap of 54.
  const CopyRing seven{7, 360 / 7};
  struct Case {
    const char* kind;
    std::function<void(CopyDrawing&)> paint;
    double radius;
  };
  const Case cases[] = {
      // mid-beat: the pulsing ring is at its smallest radius
      {"pulseRing", [&](CopyDrawing& d) { PulseRing{seven, 1.2f, 10}.paint(d, brush(0), 0.5f); }, 160},
      {"bloomRing", [&](CopyDrawing& d) { BloomRing{seven, 10}.paint(d, brush(0), 0.5f); }, 192},
  };
  for (const Case& c : cases) {
    WatchedCopies watched;
    c.paint(watched.drawing);
    const std::vector<BrushCopy>& copies = watched.copies;
    ASSERT_EQ(copies.size(), 7u) << c.kind;
    for (int i = 0; i < 7; ++i) {
      const double expected = 10 + 51 * i;
      // The position is compared as an angle because atan2 wraps while the rotation does not. With
      // a start of 10 the last copy is due at 316, which atan2 reports as -44.
      EXPECT_NEAR(angleBetween(angleOf(copies[i]), expected), 0, 1e-3) << c.kind << " copy " << i;
      EXPECT_FLOAT_EQ(copies[i].rotation, static_cast<float>(expected)) << c.kind;  // radial
      EXPECT_NEAR(distanceOf(copies[i]), c.radius, 1e-3) << c.kind;
    }
    // The ring does not close evenly: 54 degrees from the last copy back to the first.
    EXPECT_NEAR(angleBetween(angleOf(copies[0]), angleOf(copies[6])), 54, 1e-3);
  }
}

// The zoom and the bloom ring grow fast at first: a quarter into the beat they have made half
// their growth, 0.25 + 3.75 * 0.5 = 2.125 and 0.1 + 1.15 * 0.5 = 0.675. The spiral moves out and
// grows evenly, 320 * 0.5 = 160 and 0.1 + 0.5 * 0.5 = 0.35. The pulsing ring shrinks to its base
// size at mid-beat and returns to twice that size.
TEST_F(PaintingKindsTest, CopiesGrowAndMoveWithTheBeatsProgress) {
  const CopyRing four{4, 90};
  const Zoom zoom{};
  const PulseRing pulse{four, 1.2f, 0};  // base size 1.2
  const BloomRing bloom{four, 0};
  const SpiralBurst spiral{four, 0.1f, 0.5f, 0, 0, 0, 0};
  struct Case {
    const char* kind;
    std::function<void(CopyDrawing&, float)> paint;
    float t;
    double distance, scale;
  };
  const auto zooming = [&](CopyDrawing& d, float t) { zoom.paint(d, brush(0), t); };
  const auto pulsing = [&](CopyDrawing& d, float t) { pulse.paint(d, brush(0), t); };
  const auto blooming = [&](CopyDrawing& d, float t) { bloom.paint(d, brush(0), t); };
  const auto bursting = [&](CopyDrawing& d, float t) { spiral.paint(d, brush(0), t); };
  const Case cases[] = {
      {"zoom", zooming, 0, 0, 0.25},          {"zoom", zooming, 0.25f, 0, 2.125},
      {"zoom", zooming, 1, 0, 4},             {"pulseRing", pulsing, 0, 480, 2.4},
      {"pulseRing", pulsing, 0.5f, 160, 1.2}, {"pulseRing", pulsing, 1, 480, 2.4},
      {"bloomRing", blooming, 0, 192, 0.1},    {"bloomRing", blooming, 0.25f, 192, 0.675},
      {"bloomRing", blooming, 1, 192, 1.25},   {"spiralBurst", bursting, 0, 0, 0.1},
      {"spiralBurst", bursting, 0.5f, 160, 0.35}, {"spiralBurst", bursting, 1, 320, 0.6},
  };
  for (const Case& c : cases) {
    WatchedCopies watched;
    c.paint(watched.drawing, c.t);
    ASSERT_FALSE(watched.copies.empty()) << c.kind;
    for (const BrushCopy& copy : watched.copies) {
      EXPECT_NEAR(distanceOf(copy), c.distance, 1e-3) << c.kind << " at t " << c.t;
      EXPECT_NEAR(copy.scale, c.scale, 1e-5) << c.kind << " at t " << c.t;
    }
  }
}

TEST_F(PaintingKindsTest, BloomRingStartsWhereTheLastRingOrSpiralBegan) {
  // The first ring of the run blooms to the right of the centre.
  ASSERT_FALSE(beat(0, 200, bloomRingPainting, 0).has_value());
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames[0].copies[0].rotation, 0.0f);
  EXPECT_NEAR(angleOf(frames[0].copies[0]), 0, 1e-3);

  // After a spiral or a pulsing ring, at that ring's start angle, not where it ended: the draws
  // of the beat before are replayed from the seed to learn it.
  for (uint8_t before : {spiralBurstPainting, pulseRingPainting}) {
    SCOPED_TRACE(int(before));
    // Seeding before the two beats and again after them lets the test draw the same random numbers
    // a second time.
    seedRandom(99);
    ASSERT_FALSE(beat(0, 200, before, 0).has_value());
    ASSERT_FALSE(beat(0, 200, bloomRingPainting, 0).has_value());
    ASSERT_FALSE(frames.empty());
    seedRandom(99);
    HueState hue;
    uint8_t painting = before, brushIndex = 0;
    // The replay must draw in the same order as the beat did: look, shade, then the set-up of the
    // kind. An extra or missing draw before the set-up would shift the sequence and yield a
    // different start angle.
    chooseBeatLook(0, painting, brushIndex, hue);
    chooseBeatShade();
    // Only the set-up of the kind that was painted may run, since each takes its own draws.
    const float startAngle = before == spiralBurstPainting ? SpiralBurst::setUp().startOrbit : PulseRing::setUp().firstAngle;
    for (const auto& frame : frames) {
      // Checked in every frame, because a bloom ring does not turn while it grows.
      EXPECT_EQ(frame.copies[0].rotation, startAngle);
      EXPECT_NEAR(angleBetween(angleOf(frame.copies[0]), startAngle), 0, 1e-3);
    }
  }
}

// The cases have fractions on both sides of zero: -10 - 10.5 = -20.5 becomes -20 and -30 + 2.5 =
// -27.5 becomes -27. Rounding down would give -21 and -28 instead.
TEST_F(PaintingKindsTest, SpiralTurnsInWholeDegreesTruncatedTowardZero) {
  struct Case {
    float start, turn;
    int firstAngle;
  };
  const Case cases[] = {{-10, 21, 0}, {-10, -21, -20}, {30, 5, 32}, {-30, 5, -27}};
  for (const Case& c : cases) {
    // The set-up draws at random, so the ring, start and turn are overwritten with known values.
    // What remains random, such as the size, is not checked.
    SpiralBurst spiral = SpiralBurst::setUp();
    spiral.ring = {3, 120};
    spiral.startOrbit = c.start;
    spiral.orbitTurn = c.turn;
    WatchedCopies watched;
    spiral.paint(watched.drawing, brush(0), 0.5f);
    ASSERT_EQ(watched.copies.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(angleBetween(angleOf(watched.copies[i]), c.firstAngle + 120 * i), 0, 1e-3)
          << c.start << " + 0.5 * " << c.turn << ", copy " << i;
      EXPECT_NEAR(distanceOf(watched.copies[i]), 160, 1e-3);
    }
  }
}

// The beat is divided by the number of whole 100 ms stretches in it: 250 holds two, giving 125
// each, and 199 holds one, which keeps the full length. A beat of 99 holds none, and its sub-beat
// is infinitely long.
TEST_F(PaintingKindsTest, FlashesSplitTheBeatIntoSubBeatsOfAtLeast100Ms) {
  struct Case {
    float duration, subLength;
  };
  const Case cases[] = {{1000, 100}, {250, 125}, {199, 199}, {99, std::numeric_limits<float>::infinity()}};
  for (const Case& c : cases) {
    const Flashes flashes = Flashes::setUp(c.duration, 1234);
    EXPECT_EQ(flashes.subLength, c.subLength) << c.duration;
    EXPECT_EQ(flashes.subStart, 1234);
  }
}

// With an infinite sub-beat the first flash is never followed by another, so place, size and
// colour stay the same through the whole beat.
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

// The expected colours are those of palette row 0: column 31 is the pure red, and column 62 is the
// same red lightened by 31 steps of 8, to 248 in green and blue.
TEST_F(PaintingKindsTest, FlashTakesThePaletteColourOfItsShade) {
  struct Case {
    int32_t shade;
    int red, green, blue;
  };
  for (const Case c : {Case{31, 255, 0, 0}, Case{62, 255, 248, 248}}) {
    Flashes flashes = Flashes::setUp(1000, 0);
    flashes.shade = c.shade;
    WatchedCopies watched;
    flashes.paint(watched.drawing, brush(0), animator->looks().palette, 0, 0);
    ASSERT_EQ(watched.copies.size(), 1u);
    EXPECT_EQ(watched.copies[0].red, c.red);
    EXPECT_EQ(watched.copies[0].green, c.green);
    EXPECT_EQ(watched.copies[0].blue, c.blue);
    EXPECT_EQ(watched.copies[0].blend, lightBlend);
  }
}

TEST_F(PaintingKindsTest, LateFlashBeatShowsNoFlashInItsFirstFrames) {
  // The beat started 60 ms before the call. Its first two frames must stay empty, while the rest
  // of the second still has to show flashes.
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
      // One flash lasts several frames, so a new one is recognised by its changed rotation. That
      // is enough because neighbouring flashes are at least 90 degrees apart.
      if (flashesSeen.empty() || copy.rotation != flashesSeen.back().rotation) flashesSeen.push_back(copy);
    }
  }
  // A beat of 2000 ms has 20 sub-beats of 100 ms; the lower bound leaves room for some that no
  // frame shows.
  ASSERT_GE(flashesSeen.size(), 15u);
  for (size_t i = 0; i < flashesSeen.size(); ++i) {
    const BrushCopy& flash = flashesSeen[i];
    // The rotation keeps adding up from flash to flash and passes 360, so it is compared with the
    // position as an angle.
    EXPECT_NEAR(angleBetween(angleOf(flash), flash.rotation), 0, 1e-2);  // stands radially
    EXPECT_GE(distanceOf(flash), 64 - 1e-3);
    EXPECT_LE(distanceOf(flash), 256 + 1e-3);
    EXPECT_GE(flash.scale, 0.2f);
    EXPECT_LT(flash.scale, 1.0f);
    if (i > 0) {
      // A plain difference works here because the rotation is not wrapped; a wrapped one would
      // drop at each full turn.
      const float jump = flash.rotation - flashesSeen[i - 1].rotation;
      EXPECT_GE(jump, 90);
      EXPECT_LE(jump, 150);
    }
  }
}
}  // namespace
