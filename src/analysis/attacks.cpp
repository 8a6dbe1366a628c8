#include "analysis/attacks.h"

#include <algorithm>

namespace {
constexpr size_t peakRadius = 3;   // frames each side that a peak must top
constexpr size_t meanRadius = 12;  // frames each side of the local mean it is compared with

// A floor below which nothing counts: a fraction of a high percentile of the curve, so that the
// small ripples of a quiet fade or of noise do not become attacks.
float quietFloor(std::span<const float> strength) {
  std::vector<float> sorted(strength.begin(), strength.end());
  const size_t at = sorted.size() * 95 / 100;
  std::nth_element(sorted.begin(), sorted.begin() + at, sorted.end());
  return 0.3f * sorted[at];
}
}  // namespace

std::vector<size_t> findAttacks(std::span<const float> strength, size_t minGapFrames) {
  std::vector<size_t> attacks;
  const size_t n = strength.size();
  if (n < 3) return attacks;
  const float floor = quietFloor(strength);

  // A running sum keeps the local mean O(1) per frame.
  double windowSum = 0;
  size_t lo = 0, hi = 0;  // the window [lo, hi)
  for (size_t i = 0; i < n; ++i) {
    const size_t wantLo = i > meanRadius ? i - meanRadius : 0;
    const size_t wantHi = std::min(n, i + meanRadius + 1);
    while (hi < wantHi) windowSum += strength[hi++];
    while (lo < wantLo) windowSum -= strength[lo++];
    const float v = strength[i];
    if (v <= floor) continue;
    const double mean = windowSum / static_cast<double>(hi - lo);
    if (v < 1.5 * mean) continue;
    const size_t from = i > peakRadius ? i - peakRadius : 0;
    const size_t to = std::min(n, i + peakRadius + 1);
    bool isPeak = true;
    for (size_t j = from; j < to && isPeak; ++j) {
      // Ties go to the earliest frame of a plateau.
      isPeak = j < i ? strength[j] < v : (j == i || strength[j] <= v);
    }
    if (!isPeak) continue;
    if (!attacks.empty() && i - attacks.back() < minGapFrames) continue;
    attacks.push_back(i);
  }
  return attacks;
}
