// The picture's clock, fed with made-up readings of a sound: it holds for the sound's start, its
// gaps and its pauses, smooths the jitter of the device's reckoning, never runs backwards, and
// runs with the wall clock once the sound is over.
#include <gtest/gtest.h>

#include <vector>

#include "platform/playback_clock.h"

namespace {
// What of the sound is heard at one wall clock time.
struct Reading {
  int32_t wall;
  double heardMs;
  bool over;
  int32_t expected;
};

void expectReadings(PlaybackClock& clock, const std::vector<Reading>& readings) {
  for (const Reading& r : readings) {
    SCOPED_TRACE(testing::Message() << "wall " << r.wall << ", heard " << r.heardMs);
    EXPECT_EQ(clock.read(r.wall, r.heardMs, r.over), r.expected);
  }
}
}  // namespace

TEST(PlaybackClock, FollowsTheSoundFromItsFirstSampleAndRunsOnAfterItsEnd) {
  PlaybackClock clock(1000);
  EXPECT_EQ(clock.read(1010, -1, true), 1010) << "nothing followed: the wall clock";
  clock.follow(1020);
  expectReadings(clock, {{1030, -1, false, 1020}});  // queued, not heard yet: holds
  EXPECT_TRUE(clock.awaitingSound());
  expectReadings(clock, {
                            {1070, 0, false, 1020},   // its first sample is heard 50 ms on
                            {1100, 30, false, 1050},
                            {1200, 130, false, 1150},
                            {1210, 140, false, 1160},
                            {1250, 140, false, 1160},  // the device starves: the clock holds
                            {1400, 140, false, 1160},
                            {1450, 190, false, 1210},  // sounds again: on from where the sound is
                            {1500, 240, true, 1260},   // over, counting on as silence
                            {1600, 340, true, 1360},
                            {1700, -1, true, 1460},    // gone: the wall clock from there
                        });
  EXPECT_FALSE(clock.awaitingSound());
  // A channel that never sounds (a silent output, a sound the mixer refused) awaits nothing.
  clock.follow(1800);
  expectReadings(clock, {{1810, -1, true, 1560}});
  EXPECT_FALSE(clock.awaitingSound());
}

TEST(PlaybackClock, EachSongCountsFromItsOwnFirstSampleAfterTheTailOfTheOneBefore) {
  PlaybackClock clock(0);
  clock.follow(0);
  expectReadings(clock, {{100, 0, false, 0}, {1100, 1000, false, 1000}});
  // The next song starts while the end of the first is still to be heard (the clock stands at
  // 1100): its beats count from there, and it holds until the new song's first sample.
  clock.follow(1200);
  EXPECT_EQ(clock.read(1200, -1, false), 1100);
  expectReadings(clock, {{1230, -1, false, 1100}, {1240, 0, false, 1100}, {1340, 100, false, 1200}});
}

TEST(PlaybackClock, NeverRunsBackwardsAndSmoothsJitterOfTheHeardPosition) {
  PlaybackClock clock(0);
  clock.follow(0);
  int32_t last = clock.read(0, 0, false);
  int32_t worst = 0;
  for (int32_t wall = 16; wall < 3000; wall += 16) {
    // The device's reckoning jumps by up to 9 ms each way around the true position.
    const double jitter = (wall / 16) % 3 == 0 ? 9 : (wall / 16) % 3 == 1 ? -9 : 0;
    const int32_t now = clock.read(wall, wall + jitter, false);
    ASSERT_GE(now, last) << "at " << wall;
    last = now;
    if (wall > 1000) worst = std::max(worst, std::abs(now - wall));
  }
  EXPECT_LE(worst, 3) << "the jitter is smoothed away";
  // A jump back in the sound (a seek back): the clock waits for the sound to come back to it.
  EXPECT_EQ(clock.read(3008, 2500, false), last);
  EXPECT_EQ(clock.read(3500, 2900, false), last);
  EXPECT_EQ(clock.read(3600, 3092, false), 3092) << "then goes with it";
}

TEST(PlaybackClock, TheUsersOffsetShowsThePictureLaterOrEarlier) {
  struct Case {
    int32_t offset;
    std::vector<Reading> readings;
  };
  for (const Case& c : std::vector<Case>{
           {120, {{0, -1, false, 0}, {10, 0, false, 0}, {100, 90, false, 0}, {200, 190, false, 70}}},
           {-30, {{0, -1, false, 0}, {10, 0, false, 30}, {100, 90, false, 120}}},
       }) {
    SCOPED_TRACE(c.offset);
    PlaybackClock clock(0);
    clock.setOffsetMs(c.offset);
    clock.follow(0);
    expectReadings(clock, c.readings);
  }
}

TEST(PlaybackClock, ASeekJumpsThereBackwardsTooAndHoldsUntilItsSoundIsHeard) {
  struct Case {
    const char* name;
    double to;  // ms into the sound, sought at wall 1000 with 1000 ms heard
    std::vector<Reading> readings;
  } cases[] = {
      {"back", 200, {{1000, -1, false, 200}, {1040, -1, false, 200}, {1050, 200, false, 200}, {1150, 300, false, 300}}},
      {"on", 5000, {{1000, -1, false, 5000}, {1040, -1, false, 5000}, {1050, 5000, false, 5000}, {1150, 5100, false, 5100}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlaybackClock clock(0);
    clock.follow(0);
    expectReadings(clock, {{0, 0, false, 0}, {1000, 1000, false, 1000}});
    // Until the sound from the new place is heard (-1: what plays is still from before), it holds there.
    clock.jumpTo(1000, c.to);
    expectReadings(clock, c.readings);
  }
}

TEST(PlaybackClock, APauseHoldsItWhereItStandsAndItGoesOnFromThere) {
  // With the sound: no lead past the sound while paused, and on with the sound after it.
  PlaybackClock clock(0);
  clock.follow(0);
  expectReadings(clock, {{0, 0, false, 0}, {500, 500, false, 500}});
  clock.hold(500);
  expectReadings(clock, {{600, 500, false, 500}, {2000, 500, false, 500}});
  clock.release(2000);
  expectReadings(clock, {{2000, 500, false, 500}, {2100, 600, false, 600}});
  // Without a sound to follow (no sound device): the wall clock, held all the same.
  PlaybackClock silent(0);
  expectReadings(silent, {{300, -1, true, 300}});
  silent.hold(300);
  expectReadings(silent, {{1300, -1, true, 300}});
  silent.release(1300);
  expectReadings(silent, {{1400, -1, true, 400}});
}
