#pragma once
// The looks a section can have (a pair of painting kinds and a family of brushes) and the rhythm
// they are painted in: one table for the schedules made from a whole song and for live mode, so
// that both paint the same music alike.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/sections.h"

namespace looks {
// Painting kinds and brushes as the animation numbers them.
enum Kind : uint8_t { zoom = 0, pulseRing = 1, bloomRing = 2, spiralBurst = 3, flashes = 4 };
enum Brush : uint8_t { circle = 0, square = 1, star = 2, ring = 3, frame = 4, triangles = 5, dots = 6 };
constexpr uint8_t kindCount = 5;
constexpr uint8_t brushCount = 7;

using KindPair = std::array<uint8_t, 2>;
using BrushFamily = std::array<uint8_t, 3>;

struct Look {
  KindPair kinds;
  BrushFamily brushes;
  friend bool operator==(const Look&, const Look&) = default;
};

// What suits each intensity, most fitting first.
struct Choices {
  std::vector<KindPair> kinds;
  std::vector<BrushFamily> brushes;
};
Choices choicesFor(Intensity intensity);

// A new section's look: one that fits its intensity, differs from the section before it, and is
// among the least used of `used`; the most fitting on a tie.
Look newLook(Intensity intensity, const Look* previous, std::span<const Look> used);

// Within a section the kind changes every two bars and the brush every bar.
inline uint8_t kindOfBar(const Look& look, size_t barInSection) { return look.kinds[(barInSection / 2) % 2]; }
inline uint8_t brushOfBar(const Look& look, size_t barInSection) {
  return look.brushes[barInSection % look.brushes.size()];
}

// A beat with clearly more attacks than its section usually has (a drum fill, a run of fast
// notes) is painted as two half-beat flashes, their brush alternating from beat to beat.
inline bool crowdedBeat(float attacks, float usualAttacks) { return attacks >= 3 && attacks >= usualAttacks + 2; }
constexpr std::array<uint8_t, 2> flashBrushes{frame, star};
inline uint8_t flashBrushAt(size_t beatInBar) { return flashBrushes[beatInBar % flashBrushes.size()]; }

// At a climax one bar in four starts with a full-variety beat.
inline bool fullVarietyBar(size_t barInSection) { return barInSection % 4 == 2; }
}  // namespace looks
