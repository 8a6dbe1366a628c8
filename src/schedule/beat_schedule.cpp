/*
 * Converts between a script's bytes and a schedule, building each 32-bit value by shifts so that
 * the machine's own byte order does not matter. int32At does not check its range, so
 * parseBeatScript tests the remaining length before each read.
 */
#include "schedule/beat_schedule.h"

namespace {
int32_t int32At(std::span<const uint8_t> bytes, size_t at) {
  uint32_t v = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
               uint32_t(bytes[at + 3]) << 24;
  return static_cast<int32_t>(v);
}

void appendInt32(std::vector<uint8_t>& out, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
}
}  // namespace

bool parseBeatScript(std::span<const uint8_t> bytes, BeatSchedule& schedule) {
  BeatSchedule block;
  size_t at = 0;
  while (at < bytes.size()) {
    if (bytes.size() - at < 4) return false;
    const int32_t count = int32At(bytes, at);
    at += 4;
    // Each block discards the one before it, so the last one wins; empty input gives an empty
    // schedule.
    block.clear();
    for (int32_t k = 0; k < count; ++k) {
      if (bytes.size() - at < beatRecordBytes) return false;
      block.push_back({bytes[at], int32At(bytes, at + 1), bytes[at + 5], bytes[at + 6]});
      at += beatRecordBytes;
    }
  }
  // Assigned only after all blocks parsed, so a false return leaves the caller's schedule
  // unchanged.
  schedule = std::move(block);
  return true;
}

std::vector<uint8_t> encodeBeatScript(const BeatSchedule& schedule) {
  std::vector<uint8_t> out;
  out.reserve(4 + beatRecordBytes * schedule.size());
  appendInt32(out, static_cast<int32_t>(schedule.size()));
  for (const BeatRecord& beat : schedule) {
    out.push_back(beat.fullVariety);
    appendInt32(out, beat.duration);
    out.push_back(beat.painting);
    out.push_back(beat.brush);
  }
  return out;
}
