// A few virtual minutes of a generated hand-edited beat script through the real start-up, loader
// and player, every frame drawn. Under the sanitizer build this is where a palette row, a brush
// or a veil read outside its table shows up; here it checks that odd beats neither stall the
// replay nor pull the picture off the music's schedule. kalvora-soak runs the two-hour version.
#include <gtest/gtest.h>

#include <climits>

#include "../tools/soak/soak_replay.h"

namespace {

TEST(Soak, OddBeatsPlayToTheirEndOnTheMusicSchedule) {
  struct Case {
    uint32_t seed;
    int32_t startTime;
  } cases[] = {
      {7, INT32_MAX - 20'000},  // the clock wraps early in the replay
      {2024, -1'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed);
    soak::Options options;
    options.seed = c.seed;
    options.lengthMs = 2 * 60'000;
    options.song = KALVORA_TEST_DATA_DIR "/app/fixtures/quarter_second.ogg";
    options.startTime = c.startTime;
    const soak::Result result = soak::replay(options);

    EXPECT_FALSE(result.overran) << "an enormous beat of an earlier block or the last beat played";
    EXPECT_EQ(result.status, std::nullopt);
    EXPECT_EQ(result.messages, 0u);
    EXPECT_EQ(result.soundCalls, 1u);
    EXPECT_GT(result.beats, 50);
    // The closing plain beat starts on the schedule and ends within two frames of its end.
    EXPECT_GE(result.lateness, 0);
    EXPECT_LE(result.lateness, 34);
    // Frames of about 16.7 ms fill the schedule, less what odd beats skip.
    EXPECT_GT(result.frames, result.scheduleLength / 17 / 2);
    EXPECT_LE(result.frames, result.scheduleLength / 16 + 2);
  }
}

TEST(Soak, ScriptKeepsItsOddBeatsForTheLastBlock) {
  const soak::Script script = soak::makeScript(7, 10 * 60'000);
  int plain = 0, fullVariety = 0, noKind = 0, noBrush = 0, zero = 0, negative = 0, longest = 0;
  for (size_t i = 0; i + 1 < script.played.size(); ++i) {
    const BeatRecord& beat = script.played[i];
    if (beat.fullVariety == 1) ++fullVariety;
    if (beat.fullVariety != 1 && beat.painting > 4) ++noKind;
    if (beat.fullVariety != 1 && beat.brush > 6) ++noBrush;
    if (beat.duration == 0) ++zero;
    if (beat.duration < 0) ++negative;
    if (beat.fullVariety != 1 && beat.painting <= 4 && beat.brush <= 6 && beat.duration > 0) ++plain;
    longest = std::max(longest, beat.duration);
  }
  for (int kind : {plain, fullVariety, noKind, noBrush, zero, negative}) EXPECT_GT(kind, 5);
  EXPECT_LE(longest, 3000);
  // The only enormous beat the last block holds is its last, with no painting kind.
  EXPECT_EQ(script.played.back().duration, INT32_MAX);
  EXPECT_GT(script.played.back().painting, 4);
  EXPECT_NE(script.played.back().fullVariety, 1);
}

}  // namespace
