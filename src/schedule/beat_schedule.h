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

// A brush value that names no brush: the beat's frames show the veil and the rim alone, so the
// picture fades. Live mode paints its calm beats (no beat found in the music) with it.
constexpr uint8_t noBrush = 255;

constexpr size_t beatRecordBytes = 7;

// A full-variety value of 2 marks the first record of a section of the song: a schedule that
// holds such marks starts a new veil at each of them instead of every 16 records. Anything but 1
// is "not full variety" to the animation, so a marked script plays the same elsewhere; the
// recorder writes only 0 and 1, so hand-made scripts keep the 16-record rule.
constexpr uint8_t sectionStartMark = 2;

// The schedule a whole script file holds, or false when the bytes end inside a block (the
// described read error). A count never reserves more than the bytes left can hold.
bool parseBeatScript(std::span<const uint8_t> bytes, BeatSchedule& schedule);
// One block holding the whole schedule.
std::vector<uint8_t> encodeBeatScript(const BeatSchedule& schedule);
