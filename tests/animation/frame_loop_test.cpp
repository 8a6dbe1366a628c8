// The frame loop of a beat against the virtual clock.
#include <gtest/gtest.h>

#include "animation/beat_fixture.h"
#include "platform/canvas/pixmap.h"
#include "platform/graphics.h"
#include "platform/input.h"

namespace {
// Checks when animateBeat begins a frame, when it stops and what its frames show, all in virtual
// time. The onFrame hook notes each frame as it begins, onCopy adds that frame's brush copies, and
// the backend counts what was presented and slept. Tests that compare two runs or let the program
// quit start their own HeadlessRun and Animator, and they hook onFrame before the beat so that its
// first frame is not missed.
class FrameLoopTest : public BeatFixture {};

TEST_F(FrameLoopTest, BeatsThatCannotBePaintedReturnAtOnce) {
  // The first four rows have no known painting or no time to paint in. The last began 300 ms ago
  // and lasts 200, so it is over before its first frame.
  struct Case {
    const char* what;
    int32_t duration;
    uint8_t painting;
    int32_t startOffset;
  };
  const Case cases[] = {
      {"unknown painting", 400, 7, 0},
      {"painting 255", 400, 255, 0},
      {"zero duration", 0, 0, 0},
      {"negative duration", -250, 1, 0},
      {"late beat", 200, 3, -300},
  };
  for (const Case& c : cases) {
    // Starting up and earlier cases may have moved the counts, so each case compares with values
    // taken just before its beat.
    const int presented = run->presentCount();
    const int sleeps = run->sleepCount();
    const int32_t before = millisecs();
    ASSERT_FALSE(beat(0, c.duration, c.painting, 2, c.startOffset).has_value()) << c.what;
    EXPECT_TRUE(frames.empty()) << c.what;
    EXPECT_EQ(run->presentCount(), presented) << c.what;
    EXPECT_EQ(run->sleepCount(), sleeps) << c.what;  // no frame pacing, no timer wait
    EXPECT_EQ(millisecs(), before) << c.what;
  }
}

TEST_F(FrameLoopTest, FrameAtExactlyTheEndIsDrawnAndTheNextEndsTheBeat) {
  // Learn when the frames of a long beat begin, then end a beat exactly on the fourth of them.
  HeadlessRun probe{startTime};
  std::vector<int32_t> begins;
  std::optional<Animator> probed;
  ASSERT_FALSE(probe.run([&] { probed.emplace(startUp()); }).has_value());
  probed->onFrame = [&](float) { begins.push_back(millisecs()); };
  const int32_t probeStart = millisecs();
  ASSERT_FALSE(probe.run([&] { return probed->animateBeat({0, 1000, 0, 0}, probeStart); }).has_value());
  // A fifth frame shows that the beat was still running after the fourth, whose time is used
  // below.
  ASSERT_GE(begins.size(), 5u);
  // Both runs start from the same clock value, so the second should reach its fourth frame at this
  // same offset. Were it 50 ms, that frame would have t = 50 / 50 = 1, and the next would lie past
  // the end.
  const int32_t duration = begins[3] - probeStart;

  HeadlessRun again{startTime};
  std::optional<Animator> animated;
  ASSERT_FALSE(again.run([&] { animated.emplace(startUp()); }).has_value());
  std::vector<float> ts;
  animated->onFrame = [&](float t) { ts.push_back(t); };
  const int presentedBefore = again->presentCount();
  ASSERT_FALSE(again.run([&] { return animated->animateBeat({0, duration, 0, 0}, millisecs()); }).has_value());
  ASSERT_EQ(ts.size(), 4u);
  EXPECT_EQ(ts[0], 0.0f);
  EXPECT_EQ(ts[3], 1.0f);
  EXPECT_EQ(again->presentCount() - presentedBefore, 4);
}

TEST_F(FrameLoopTest, QuittingEndsTheProgramBeforeThatFramesVeil) {
  struct Case {
    const char* what;
    bool escape;
  };
  for (const Case c : {Case{"Escape held", true}, Case{"close request", false}}) {
    HeadlessRun quitting{startTime};
    std::optional<Animator> quitter;
    ASSERT_FALSE(quitting.run([&] { quitter.emplace(startUp()); }).has_value());
    std::vector<int32_t> begins;
    quitter->onFrame = [&](float) { begins.push_back(millisecs()); };
    // This is 100 ms into a beat of 1000, so the beat's own end cannot be what stops the frames.
    const int32_t quitAt = millisecs() + 100;
    if (c.escape) {
      quitting->keyDownAt(quitAt, vkEscape);
    } else {
      quitting->closeAt(quitAt);
    }
    const int presentedBefore = quitting->presentCount();
    // Status 0 means the program ended. A beat that merely ran out would give no value.
    EXPECT_EQ(quitting.run([&] { return quitter->animateBeat({0, 1000, 1, 0}, millisecs()); }), std::optional<int>(0))
        << c.what;
    ASSERT_FALSE(begins.empty());
    for (int32_t begin : begins) EXPECT_LT(begin, quitAt) << c.what;
    EXPECT_EQ(quitting->presentCount() - presentedBefore, static_cast<int>(begins.size()));
    // Nothing was drawn after the last presented frame: no veil has darkened it.
    PixmapPtr now = grabPixmap(0, 0, 640, 640);
    EXPECT_EQ(now->pixels, quitting->frames().back().picture.pixels) << c.what;
  }
}

TEST_F(FrameLoopTest, BeatStartingAheadHoldsItsFirstLookUntilThen) {
  // A zoom at t 0 is a quarter of its size; a spiral has all copies at the centre at scale 0.1.
  struct Case {
    uint8_t painting;
    float scale;
  };
  for (const Case c : {Case{0, 0.25f}, Case{3, 0.1f}}) {
    ASSERT_FALSE(beat(0, 200, c.painting, 1, 60).has_value());
    ASSERT_GE(frames.size(), 4u);
    // Without a frame before the start, the loop below would compare nothing.
    EXPECT_LT(frames[0].t, 0.0f);
    for (const auto& frame : frames) {
      if (frame.t >= 0) break;
      ASSERT_FALSE(frame.copies.empty());
      for (const BrushCopy& copy : frame.copies) {
        EXPECT_EQ(copy.scale, c.scale);
        EXPECT_EQ(copy.x, 320.0f);
        EXPECT_EQ(copy.y, 320.0f);
      }
    }
  }
}

TEST_F(FrameLoopTest, BrushThatNamesNoImagePaintsFramesWithoutCopies) {
  for (uint8_t painting = 0; painting < 5; ++painting) {
    ASSERT_FALSE(beat(0, 150, painting, 7).has_value());
    // A beat refused at once would have no copies either, so the frames must be shown to have
    // come.
    EXPECT_GE(frames.size(), 8u);
    for (const auto& frame : frames) EXPECT_TRUE(frame.copies.empty()) << int(painting);
  }
}
}  // namespace
