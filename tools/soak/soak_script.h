#pragma once
// A long beat script of the kind a hand editor could leave behind: thousands of beats of every
// painting kind, brush and length from 1 to 3000 ms, full-variety beats, and odd values sprinkled
// in (painting indices above 4, brush indices above 6, durations of 0 and below). Earlier blocks
// hold counts of 0 and below and beats of enormous length; the loader keeps only the last block,
// so those never play. The last block ends with one enormous beat whose painting index names no
// painting kind: it returns at once, and as nothing follows it, it cannot stall the replay.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "animation/painting_kinds.h"
#include "schedule/beat_schedule.h"

namespace soak {

struct Script {
  std::vector<uint8_t> bytes;
  BeatSchedule played;  // the last block, the one the loader keeps
  // The sum of the played durations before the final beat, a negative one counting as none:
  // where, on the clock, the final beat starts after the music started.
  int64_t scheduleLength = 0;
};

inline void appendInt32(std::vector<uint8_t>& bytes, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
}

// A block whose count may be anything; its records are written as the script format writes them.
inline void appendBlock(std::vector<uint8_t>& bytes, int32_t count, const BeatSchedule& beats) {
  appendInt32(bytes, count);
  const std::vector<uint8_t> records = encodeBeatScript(beats);
  bytes.insert(bytes.end(), records.begin() + 4, records.end());
}

// Beats until their durations add up to at least lengthMs, drawn from seed.
inline Script makeScript(uint32_t seed, int64_t lengthMs) {
  std::mt19937 random(seed);
  auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

  Script script;
  // Blocks the last one replaces: no records, and beats that would each play for weeks.
  appendBlock(script.bytes, -5, {});
  appendBlock(script.bytes, 0, {});
  appendBlock(script.bytes, 4,
              {{0, INT32_MAX, 0, 0}, {1, 1'000'000'000, 3, 2}, {0, INT32_MIN, 200, 250}, {2, 2'000'000'000, 4, 9}});
  appendBlock(script.bytes, INT32_MIN, {});

  auto plainVariety = [&] {
    const int roll = between(0, 9);
    return static_cast<uint8_t>(roll < 7 ? 0 : roll == 7 ? 2 : 255);  // anything but 1 is plain
  };
  while (script.scheduleLength < lengthMs) {
    BeatRecord beat{plainVariety(), between(1, 3000), static_cast<uint8_t>(between(0, paintingKindCount - 1)),
                    static_cast<uint8_t>(between(0, brushCount - 1))};
    const int roll = between(0, 99);
    if (roll < 20) {
      beat.fullVariety = 1;  // random kind, brush and colour
    } else if (roll < 25) {
      beat.painting = static_cast<uint8_t>(between(paintingKindCount, 255));
    } else if (roll < 30) {
      beat.brush = static_cast<uint8_t>(between(brushCount, 255));
    } else if (roll < 33) {
      beat.duration = 0;
    } else if (roll < 36) {
      beat.duration = -between(1, 3000);
    } else if (roll < 38) {
      beat = {1, beat.duration, static_cast<uint8_t>(between(paintingKindCount, 255)),
              static_cast<uint8_t>(between(brushCount, 255))};
    } else if (roll < 41) {
      beat.duration = between(1, 99);  // shorter than one flash
      beat.painting = flashesPainting;
    }
    script.played.push_back(beat);
    script.scheduleLength += std::max(beat.duration, 0);
  }
  // A plain closing beat, so the replay's end lies right after the schedule's end, then the
  // enormous beat that passes without a frame.
  script.played.push_back({0, 1000, 0, 0});
  script.scheduleLength += 1000;
  script.played.push_back({0, INT32_MAX, 9, 9});
  appendBlock(script.bytes, static_cast<int32_t>(script.played.size()), script.played);
  return script;
}

}  // namespace soak
