/*
 * Picks a section's look by scoring each pairing of kinds and brushes that suits its intensity;
 * the cheapest wins, and position in the lists counts as a small cost.
 */
#include "analysis/painting_looks.h"

namespace looks {
namespace {
constexpr BrushFamily softBrushes{circle, dots, ring};
constexpr BrushFamily plainBrushes{ring, square, frame};
constexpr BrushFamily sharpBrushes{star, triangles, square};
}  // namespace

Choices choicesFor(Intensity intensity) {
  switch (intensity) {
    case Intensity::calm:
      return {{{bloomRing, zoom}, {zoom, bloomRing}}, {softBrushes, plainBrushes}};
    case Intensity::loud:
      return {{{spiralBurst, pulseRing}, {pulseRing, spiralBurst}}, {sharpBrushes, plainBrushes}};
    case Intensity::medium:
      break;
  }
  return {{{zoom, pulseRing}, {bloomRing, spiralBurst}, {pulseRing, bloomRing}},
          {plainBrushes, softBrushes, sharpBrushes}};
}

Look newLook(Intensity intensity, const Look* previous, std::span<const Look> used) {
  const Choices choices = choicesFor(intensity);
  Look best{};
  int bestCost = 1 << 30;
  for (size_t k = 0; k < choices.kinds.size(); ++k) {
    for (size_t b = 0; b < choices.brushes.size(); ++b) {
      const Look look{choices.kinds[k], choices.brushes[b]};
      // Repeating the previous section costs more than repeating an older one. If one calm section
      // has bloomRing, zoom with soft brushes, a new calm one right after scores that look 17, and
      // zoom, bloomRing with plain brushes only 2.
      int cost = static_cast<int>(k + b);
      if (previous && previous->kinds == look.kinds) cost += 8;
      if (previous && previous->brushes == look.brushes) cost += 4;
      for (const Look& earlier : used) cost += 3 * (earlier.kinds == look.kinds) + 2 * (earlier.brushes == look.brushes);
      // Strictly less, so a tie keeps the pairing tried first.
      if (cost < bestCost) {
        bestCost = cost;
        best = look;
      }
    }
  }
  return best;
}
}  // namespace looks
