// presentFrame's pacing and the frame timer, measured on the virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "platform/clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/window.h"

namespace {
std::vector<int32_t> presentTimes(HeadlessRun& run) {
  std::vector<int32_t> times;
  for (const auto& f : run->frames()) times.push_back(f.time);
  return times;
}
}  // namespace

TEST(FramePacing, TargetsMoveBy16_17_17AndMake1000MsPer60Frames) {
  HeadlessRun run(1000);
  openWindow(64, 64, true, 60, 0);
  for (int i = 0; i < 60; ++i) presentFrame();
  auto times = presentTimes(run);
  ASSERT_EQ(times.size(), 60u);
  // Each target is the start plus a whole number of sixtieths of a second, rounded down: 16.7,
  // 33.3, 50 and 66.7 ms. Adding a rounded 16 ms each time would drift and put the sixtieth frame
  // at 1960.
  EXPECT_EQ(times[0], 1016);
  EXPECT_EQ(times[1], 1033);
  EXPECT_EQ(times[2], 1050);
  EXPECT_EQ(times[3], 1066);
  EXPECT_EQ(times[59], 2000);
}

TEST(FramePacing, LateFramePresentsAtOnceAndRestartsFromNow) {
  HeadlessRun run(0);
  openWindow(64, 64, true, 60, 0);
  presentFrame();           // 16
  run->advance(40);         // now 56, well past the next target of 33
  presentFrame();           // at once, at 56
  presentFrame();           // 56 + 16
  presentFrame();           // + 17
  // The fourth frame shows that the 16, 17 pattern begins anew at 56; the old schedule would have
  // gone on with 50 and 66.
  EXPECT_EQ(presentTimes(run), (std::vector<int32_t>{16, 56, 72, 89}));
}

TEST(FramePacing, ScheduleSurvivesClockWrap) {
  // The clock wraps between the first frame, 16 ms after the start, and the second at 33 ms, so
  // the times can only be compared through elapsedMillis.
  HeadlessRun run(INT32_MAX - 20);
  openWindow(8, 8, true, 60, 0);
  for (int i = 0; i < 3; ++i) presentFrame();
  auto times = presentTimes(run);
  EXPECT_EQ(elapsedMillis(INT32_MAX - 20, times[2]), 50);
}

TEST(FrameTimer, TicksEvery16MsAndDoesNotMakeUpMissedTicks) {
  HeadlessRun run(500);
  // Unlike the frame pacing, the timer's period is a whole 16 ms, so its ticks stay on 500 + k *
  // 16. The late wait uses up all six missed ticks at once, 548 to 628, and leaves the next at
  // 644.
  TimerPtr timer = createTimer(60.0f);
  waitTimer(timer);
  EXPECT_EQ(millisecs(), 516);
  waitTimer(timer);
  EXPECT_EQ(millisecs(), 532);
  run->advance(100);  // 632: six ticks passed
  waitTimer(timer);   // returns at once
  EXPECT_EQ(millisecs(), 632);
  waitTimer(timer);   // the next tick, at 500 + 9 * 16
  EXPECT_EQ(millisecs(), 644);
}

TEST(Random, RandIntCoversBothBoundsAndRepeatsForASeed) {
  HeadlessRun run;
  seedRandom(42);
  std::vector<int> first;
  bool seenLo = false, seenHi = false;
  // The fixed seed gives the same 200 draws in each run, so finding both bounds does not depend on
  // luck.
  for (int i = 0; i < 200; ++i) {
    int v = randInt(1, 6);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 6);
    seenLo |= v == 1;
    seenHi |= v == 6;
    first.push_back(v);
  }
  EXPECT_TRUE(seenLo && seenHi);
  seedRandom(42);
  for (int v : first) EXPECT_EQ(randInt(1, 6), v);
  for (int i = 0; i < 1000; ++i) {
    float f = randFloat();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
  }
}

TEST(Input, CloseRequestIsRememberedUntilReadAndReadOnce) {
  HeadlessRun run;
  run->closeAt(0);
  // The request lies unread for five seconds, and only the first read clears it.
  run->advance(5000);
  EXPECT_TRUE(closeRequested());
  EXPECT_FALSE(closeRequested());
}

TEST(Input, FlushKeysForgetsHeldKeysAndQueuedCharactersButNotHeldModifiers) {
  HeadlessRun run;
  run->keyDownAt(0, 27);
  run->keyDownAt(0, vkLeftAlt);
  run->typeAt(0, 27);
  run->advance(1);
  EXPECT_TRUE(keyDown(27));
  flushKeys();
  // No release of key 27 was scheduled, so it counts as up here through the flush alone.
  EXPECT_FALSE(keyDown(27));
  EXPECT_EQ(nextChar(), 0);
  EXPECT_TRUE(keyDown(vkLeftAlt));  // still held: a digit typed now is an Alt+digit
  run->keyUpAt(2, vkLeftAlt);
  run->advance(1);
  EXPECT_FALSE(keyDown(vkLeftAlt));
}
