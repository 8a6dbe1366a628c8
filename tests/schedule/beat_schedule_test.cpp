/*
 * Checks the beat script format both ways: encoded records must parse back equal, and blocks that
 * are empty, repeated or cut short must be accepted or refused as listed.
 */
#include "schedule/beat_schedule.h"

#include <gtest/gtest.h>

TEST(BeatSchedule, WrittenScriptReadsBackTheSameRecords) {
  const BeatSchedule beats = {{0, 500, 0, 0}, {1, 1000, 1, 6}, {0, -2147483647 - 1, 255, 7}};
  const std::vector<uint8_t> bytes = encodeBeatScript(beats);
  // A 4-byte count and 7 bytes a record make 25 bytes for these three; the count's low byte comes
  // first.
  ASSERT_EQ(bytes.size(), 4 + 7 * beats.size());
  EXPECT_EQ(bytes[0], 3);
  BeatSchedule read;
  ASSERT_TRUE(parseBeatScript(bytes, read));
  EXPECT_EQ(read, beats);
}

TEST(BeatSchedule, BlocksAndShortFiles) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool readable;
    size_t beats;
  } cases[] = {
      {"empty file", {}, true, 0},
      {"the last block counts", {1, 0, 0, 0, 0, 9, 0, 0, 0, 1, 2, 0, 0, 0, 0}, true, 0},
      {"negative count is an empty block", {0xff, 0xff, 0xff, 0xff}, true, 0},
      {"count cut short", {1, 0}, false, 0},
      {"record cut short", {1, 0, 0, 0, 0, 9, 0}, false, 0},
      {"huge count, no records", {0xff, 0xff, 0xff, 0x7f}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts with one record, so a readable script of no beats passes only if parsing drops what
    // was there.
    BeatSchedule read = {{}};
    EXPECT_EQ(parseBeatScript(c.bytes, read), c.readable);
    if (c.readable) {
      EXPECT_EQ(read.size(), c.beats);
    }
  }
}
