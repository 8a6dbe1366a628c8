#include "analysis/level_change.h"

#include <algorithm>
#include <cmath>

#include "analysis/beat_octave.h"
#include "analysis/beat_onsets.h"

namespace {

// The octave is judged over runs of this many beats (eight bars of four, enough for the check's
// balances to settle), one run starting every `runStep` beats (a bar).
constexpr size_t runBeats = 32, runStep = 4;
// How far the beats' tempo on the two sides of a change may differ. The octave check prefers some
// tempi to others, so along a glide it changes its mind where the tempo passes a point; a section
// that changes its level keeps the path's tempo.
constexpr double sameTempo = 0.06;

// The runs place a change only roughly (a run's octave may turn while most of it is still the
// old section's), and the new section should start on its first beat. Where one side is heard at
// twice the other's tempo, the beats are the slower side's there, and the onsets halfway between
// them go from weak to strong or back; where one side is heard at half the other's tempo, every
// other beat is weak there. The change is the beat where that measure moves from one side's mean
// to the other's, searched within a run of the rough place.
size_t refinedChange(std::span<const float> onset, const std::vector<int>& beats, size_t at, double before,
                     double after) {
  const bool halving = std::max(before, after) == 2;
  std::vector<double> measure(beats.size() - 1);
  for (size_t i = 0; i + 1 < beats.size(); ++i) {
    if (halving) {
      const double a = onsetAt(onset, beats[i]), b = onsetAt(onset, beats[i + 1]);
      measure[i] = a + b > 0 ? std::abs(a - b) / (a + b) : 0;
    } else {
      measure[i] = onsetAt(onset, (beats[i] + beats[i + 1]) / 2);
    }
  }
  // Which side shows more of the measure: the one heard at twice the other's tempo (its halfway
  // onsets), or the one heard at half (its weak beats).
  const bool moreBefore = halving ? before > after : before < after;
  const size_t from = at - runBeats, to = std::min(measure.size(), at + runBeats);
  double sumBefore = 0, sumAfter = 0;
  for (size_t i = from; i < at; ++i) sumBefore += measure[i];
  for (size_t i = at; i < to; ++i) sumAfter += measure[i];
  const double middle = 0.5 * (sumBefore / (at - from) + sumAfter / (to - at));
  double sum = 0, best = 0;
  size_t change = at;
  for (size_t k = from; k < to; ++k) {
    sum += (moreBefore ? 1 : -1) * (measure[k] - middle);
    if (sum > best) best = sum, change = k + 1;
  }
  return change;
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
  if (std::abs(std::log(medianGap(std::span(beats.begin(), split)) / medianGap(std::span(split, beats.end())))) > sameTempo) return std::nullopt;
  const double before = factors[change - 1], after = factors[change];
  const size_t first = refinedChange(onset, beats, at, before, after);
  return LevelChange{first, before, after};
}
