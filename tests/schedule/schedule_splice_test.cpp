// A later schedule taking over from the one playing at its next section start, and a schedule
// carried on to a song's length.
#include <gtest/gtest.h>

#include "schedule/schedule_splice.h"

namespace {
constexpr uint8_t mark = sectionStartMark;

BeatRecord beat(int32_t ms, uint8_t painting = 0, uint8_t variety = 0) { return {variety, ms, painting, 0}; }
}  // namespace

TEST(ScheduleSplice, TheBetterScheduleTakesOverAtItsFirstSectionStartAtOrAfterTheNextBeat) {
  // Playing: beats of 500 ms, kind 1. Better: beats of 400 ms, kind 2, sections at 0, 1200, 2400.
  const BeatSchedule playing(10, beat(500, 1));
  BeatSchedule better(8, beat(400, 2));
  better[0].fullVariety = better[3].fullVariety = better[6].fullVariety = mark;
  struct Case {
    const char* name;
    size_t next;
    BeatSchedule expectedHead;  // playing's records kept (from `next` on) before better's section
    size_t betterFrom;
  } cases[] = {
      // Beat 2 starts at 1000: the section at 1200 comes 200 ms into it, which is cut there.
      {"a section inside the next beat", 2, {beat(200, 1)}, 3},
      // Beat 1 starts at 500: beat 1 is kept whole, beat 2 (1000 to 1500) is cut to 200 ms.
      {"a section a beat later", 1, {beat(500, 1), beat(200, 1)}, 3},
      // Beat 3 starts at 1500: the next section is at 2400; 2000 to 2400 is cut from beat 4.
      {"past one section, the next one", 3, {beat(500, 1), beat(400, 1)}, 6},
      // At 0, the better schedule's first section starts right away.
      {"before the first beat", 0, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<BeatSchedule> spliced = splicedAtSection(playing, c.next, better);
    ASSERT_TRUE(spliced);
    BeatSchedule expected(playing.begin(), playing.begin() + static_cast<std::ptrdiff_t>(c.next));
    expected.insert(expected.end(), c.expectedHead.begin(), c.expectedHead.end());
    const size_t sectionIndex = expected.size();
    expected.insert(expected.end(), better.begin() + static_cast<std::ptrdiff_t>(c.betterFrom), better.end());
    EXPECT_EQ(*spliced, expected);
    // The section starts at the same time as in the better schedule.
    EXPECT_EQ(scheduleMillisBefore(*spliced, sectionIndex), scheduleMillisBefore(better, c.betterFrom));
  }
}

TEST(ScheduleSplice, ACutTooShortForABeatGoesToTheBeatBeforeIt) {
  const BeatSchedule playing(6, beat(500, 1));
  BeatSchedule better = {beat(1040, 2, mark), beat(400, 2, mark), beat(400, 2)};
  // From beat 1 (at 500): beat 1 is kept, the 40 ms left of beat 2 before 1040 join it.
  const std::optional<BeatSchedule> spliced = splicedAtSection(playing, 1, better);
  ASSERT_TRUE(spliced);
  EXPECT_EQ(*spliced, (BeatSchedule{beat(500, 1), beat(540, 1), beat(400, 2, mark), beat(400, 2)}));
}

TEST(ScheduleSplice, APlayingScheduleThatEndsEarlyHoldsItsLastBeatUntilTheSection) {
  const BeatSchedule playing = {beat(500, 1), beat(500, 1)};
  const BeatSchedule better = {beat(1500, 2, mark), beat(400, 3, mark)};
  EXPECT_EQ(splicedAtSection(playing, 1, better), (BeatSchedule{beat(500, 1), beat(1000, 1), beat(400, 3, mark)}));
  EXPECT_EQ(splicedAtSection(playing, 2, better), (BeatSchedule{beat(500, 1), beat(500, 1), beat(500, 3), beat(400, 3, mark)}));
}

TEST(ScheduleSplice, NoSectionAheadLeavesThePlayingScheduleAlone) {
  const BeatSchedule playing(6, beat(500, 1));
  const BeatSchedule noMarks(6, beat(400, 2));
  const BeatSchedule markedEarly = {beat(400, 2, mark), beat(400, 2), beat(400, 2)};
  EXPECT_EQ(splicedAtSection(playing, 0, noMarks), std::nullopt);
  EXPECT_EQ(splicedAtSection(playing, 1, markedEarly), std::nullopt);
}

TEST(ScheduleSplice, CarriedOnRepeatsTheLastSectionUntilTheSongIsCovered) {
  struct Case {
    const char* name;
    BeatSchedule schedule;
    int64_t total;
    BeatSchedule repeated;  // what each repetition adds, its first record marked
  } cases[] = {
      {"the last marked section",
       {beat(300, 0, mark), beat(300, 1), beat(200, 2, mark), beat(200, 3), beat(200, 4), beat(200, 4)},
       2400,
       {beat(200, 2, mark), beat(200, 3), beat(200, 4), beat(200, 4)}},
      {"no marks: the last 16 records (all of these)", {beat(250, 1), beat(250, 2), beat(250, 3)}, 1500,
       {beat(250, 1, mark), beat(250, 2), beat(250, 3)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BeatSchedule carried = carriedOnTo(c.schedule, c.total);
    ASSERT_GE(scheduleMillisBefore(carried, carried.size()), c.total);
    ASSERT_EQ(BeatSchedule(carried.begin(), carried.begin() + static_cast<std::ptrdiff_t>(c.schedule.size())), c.schedule);
    for (size_t k = c.schedule.size(); k < carried.size(); ++k) {
      EXPECT_EQ(carried[k], c.repeated[(k - c.schedule.size()) % c.repeated.size()]) << "record " << k;
    }
    // It stops once the song is covered.
    EXPECT_LT(scheduleMillisBefore(carried, carried.size() - 1), c.total);
  }
  EXPECT_EQ(carriedOnTo({}, 5000), BeatSchedule{});
  EXPECT_EQ(carriedOnTo({beat(0), beat(-5)}, 5000), (BeatSchedule{beat(0), beat(-5)}));  // no time to repeat
  EXPECT_EQ(carriedOnTo({beat(600)}, 500), BeatSchedule{beat(600)});
}
