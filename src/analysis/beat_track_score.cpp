#include "analysis/beat_track_score.h"

#include <algorithm>
#include <cmath>
#include <vector>

BeatScore scoreBeats(std::span<const double> detected, std::span<const double> annotated,
                     double tolerance, double skip) {
  std::vector<double> d, a;
  std::copy_if(detected.begin(), detected.end(), std::back_inserter(d), [&](double t) { return t >= skip; });
  std::copy_if(annotated.begin(), annotated.end(), std::back_inserter(a), [&](double t) { return t >= skip; });
  std::sort(d.begin(), d.end());
  std::sort(a.begin(), a.end());
  BeatScore score;
  if (d.empty() && a.empty()) {
    score.fMeasure = score.precision = score.recall = 1;
    return score;
  }
  if (d.empty() || a.empty()) return score;
  // Both lists ascend and the tolerance is under half of any sane beat period, so matching
  // greedily in time order finds the largest one-to-one matching.
  std::vector<double> offsets;
  size_t i = 0, j = 0;
  while (i < d.size() && j < a.size()) {
    if (std::abs(d[i] - a[j]) <= tolerance + 1e-9) {  // 6.07 - 6 is a hair over 0.07
      offsets.push_back(d[i] - a[j]);
      ++i, ++j;
    } else if (d[i] < a[j]) {
      ++i;
    } else {
      ++j;
    }
  }
  const size_t hits = offsets.size();
  score.hits = hits;
  if (hits > 0) {
    std::sort(offsets.begin(), offsets.end());
    score.medianOffset = (offsets[(hits - 1) / 2] + offsets[hits / 2]) / 2;
  }
  score.precision = double(hits) / d.size();
  score.recall = double(hits) / a.size();
  if (hits > 0) score.fMeasure = 2 * score.precision * score.recall / (score.precision + score.recall);
  return score;
}
