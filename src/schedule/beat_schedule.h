#pragma once
// A beat schedule: the records of a beat script, in the order they are played. Whatever makes
// beats (a script file, the recorder, the analysis of a song, a live tracker) hands the player
// one of these; the script format is read and written here and nowhere else.
//
// The format, little-endian, no header: one or more blocks of a signed 32-bit count N followed
// by N records of 7 bytes (u8 full variety, s32 duration in ms, u8 painting kind, u8 brush);
// the last block counts. A negative count is an empty block.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct BeatRecord {
  uint8_t fullVariety = 0;  // 1: kind, brush and colour are chosen at random
  int32_t duration = 0;     // milliseconds
  uint8_t painting = 0;     // painting kind, 0 to 4 (others are taken modulo the table)
  uint8_t brush = 0;        // brush, 0 to 6

  friend bool operator==(const BeatRecord&, const BeatRecord&) = default;
};

using BeatSchedule = std::vector<BeatRecord>;

// How many painting kinds and brushes there are for a record to name.
constexpr int paintingKindCount = 5;
constexpr int brushCount = 7;

constexpr size_t beatRecordBytes = 7;

// The schedule a whole script file holds, or false when the bytes end inside a block (the
// described read error). A count never reserves more than the bytes left can hold.
bool parseBeatScript(std::span<const uint8_t> bytes, BeatSchedule& schedule);
// One block holding the whole schedule.
std::vector<uint8_t> encodeBeatScript(const BeatSchedule& schedule);
