// The beat script of the song: one record per beat, each chosen to suit what the music does on
// that beat, 16 records per section so the player's veil change falls on every section change.
#pragma once

#include <cstdint>
#include <vector>

namespace songmaker {

enum Painting : std::uint8_t { kZoom = 0, kPulseRing = 1, kBloomRing = 2, kSpiralBurst = 3, kFlashes = 4 };
enum Brush : std::uint8_t { kCircle = 0, kSquare = 1, kStar = 2, kRing = 3, kFrame = 4, kTriangles = 5, kDots = 6 };

struct BeatRecord {
  std::uint8_t fullVariety;  // 1: painting, brush and colour chosen at random by the player
  std::int32_t durationMs;
  std::uint8_t painting;  // 0..4
  std::uint8_t brush;     // 0..6
};

std::vector<BeatRecord> planBeats();

// The file form: int32 count, then the records (byte, int32, byte, byte), all little-endian.
std::vector<std::uint8_t> encodeBeatScript(const std::vector<BeatRecord>& beats);

}  // namespace songmaker
