#include "analysis/level_change.h"

#include <algorithm>
#include <cmath>

#include "analysis/beat_octave.h"

namespace {

// The octave is judged over runs of this many beats (eight bars of four, enough for the check's
// balances to settle), one run starting every `runStep` beats (a bar).
constexpr size_t runBeats = 32, runStep = 4;
// How far the beats' tempo on the two sides of a change may differ. The octave check prefers some
// tempi to others, so along a glide it changes its mind where the tempo passes a point; a section
// that changes its level keeps the path's tempo.
constexpr double sameTempo = 0.06;

double medianGap(std::vector<int>::const_iterator first, std::vector<int>::const_iterator last) {
  std::vector<int> gaps;
  for (auto it = first; it + 1 < last; ++it) gaps.push_back(*(it + 1) - *it);
  std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
  return gaps[gaps.size() / 2];
}

}  // namespace

std::optional<LevelChange> levelChange(std::span<const float> onset, std::span<const float> lowOnset,
                                       const std::vector<int>& beats, double hopSeconds) {
  if (beats.size() < 2 * runBeats) return std::nullopt;
  std::vector<double> factors;
  for (size_t first = 0; first + runBeats <= beats.size(); first += runStep)
    factors.push_back(octaveFactor(onset, lowOnset, std::vector<int>(beats.begin() + first, beats.begin() + first + runBeats),
                                   hopSeconds));
  size_t change = 0;
  for (size_t j = 1; j < factors.size(); ++j) {
    if (factors[j] == factors[j - 1]) continue;
    if (change != 0) return std::nullopt;
    change = j;
  }
  if (change == 0) return std::nullopt;
  // Halfway between the centres of the last run on the old side and the first on the new one;
  // each side must hold a whole run of its own to count as lasting.
  const size_t at = change * runStep + (runBeats - runStep) / 2;
  if (at < runBeats || beats.size() - at < runBeats) return std::nullopt;
  const auto split = beats.begin() + static_cast<long>(at);
  if (std::abs(std::log(medianGap(beats.begin(), split) / medianGap(split, beats.end()))) > sameTempo) return std::nullopt;
  return LevelChange{at, factors[change - 1], factors[change]};
}
