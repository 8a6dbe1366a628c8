#include "analysis/beat_phase.h"

#include <algorithm>
#include <array>

namespace {

// How many times the bar's largest change halfway must outweigh its largest change on a beat: on
// the tune half of the evaluation set, correct grids reach at most 1.1, grids half a beat off 1.4.
constexpr double clearLead = 1.3;
// The low bands' onsets on the beats against halfway beyond which the bass holds the beats (as
// placing the beats moves them when it is the other way round).
constexpr double bassHoldsRatio = 1.5;
// Bar lengths the pattern is folded over: the change of a bar of three or four beats repeats
// there, and no other position gathers it.
constexpr std::array<size_t, 2> barLengths{3, 4};

// The largest value within two frames of a frame: the beats are placed to a frame or so.
double near(std::span<const float> values, long frame) {
  double best = 0;
  for (long k = std::max(0L, frame - 2); k <= frame + 2 && k < static_cast<long>(values.size()); ++k)
    best = std::max(best, static_cast<double>(values[k]));
  return best;
}

// A value near each beat and near halfway to the next, for every beat that has a next.
struct OnAndHalfway {
  std::vector<double> on, halfway;
};

OnAndHalfway nearBeats(std::span<const float> values, const std::vector<int>& beats) {
  OnAndHalfway result;
  for (size_t i = 0; i + 1 < beats.size(); ++i) {
    result.on.push_back(near(values, beats[i]));
    result.halfway.push_back(near(values, (beats[i] + beats[i + 1]) / 2));
  }
  return result;
}

// The bar's largest mean value halfway against its largest on a beat, folded over `bar` beats.
double halfwayLead(const OnAndHalfway& values, size_t bar) {
  std::vector<double> on(bar, 0.0), halfway(bar, 0.0);
  const size_t bars = values.on.size() / bar;
  for (size_t i = 0; i < bars * bar; ++i) {
    on[i % bar] += values.on[i];
    halfway[i % bar] += values.halfway[i];
  }
  const double top = *std::max_element(on.begin(), on.end());
  return top > 0 ? *std::max_element(halfway.begin(), halfway.end()) / top : 0.0;
}

}  // namespace

std::vector<int> beatsOnTheBarsChanges(std::span<const float> soundChange, std::span<const float> lowOnset,
                                       std::vector<int> beats) {
  if (beats.size() < 2 * barLengths.back() + 1) return beats;
  const OnAndHalfway change = nearBeats(soundChange, beats);
  double lead = 0;
  for (size_t bar : barLengths) lead = std::max(lead, halfwayLead(change, bar));
  if (lead < clearLead) return beats;
  const OnAndHalfway low = nearBeats(lowOnset, beats);
  double lowOn = 0, lowHalfway = 0;
  for (size_t i = 0; i < low.on.size(); ++i) lowOn += low.on[i], lowHalfway += low.halfway[i];
  if (lowOn > bassHoldsRatio * lowHalfway) return beats;

  std::vector<int> halfway;
  const int first = beats[0] - (beats[1] - beats[0]) / 2;
  if (first > 0) halfway.push_back(first);
  for (size_t i = 0; i + 1 < beats.size(); ++i) halfway.push_back((beats[i] + beats[i + 1]) / 2);
  const size_t n = beats.size();
  const int last = beats[n - 1] + (beats[n - 1] - beats[n - 2]) / 2;
  if (last < static_cast<int>(soundChange.size())) halfway.push_back(last);
  return halfway;
}
