/*
 * Looks up onset strength around a frame and finds the typical beat spacing, keeping no state
 * between calls.
 */
#include "analysis/beat_onsets.h"

#include <algorithm>
#include <vector>

double onsetAt(std::span<const float> onset, long frame) {
  double best = 0;
  for (long k = std::max(0L, frame - 1); k <= frame + 1 && k < static_cast<long>(onset.size()); ++k)
    best = std::max(best, static_cast<double>(onset[k]));
  return best;
}

double medianGap(std::span<const int> beats) {
  std::vector<int> gaps;
  for (size_t i = 0; i + 1 < beats.size(); ++i) gaps.push_back(beats[i + 1] - beats[i]);
  // An even count takes the upper middle gap, so 20 and 22 give 22.
  std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
  return gaps[gaps.size() / 2];
}
