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
// The beats on either side of a beat over which its grid is judged as well as over the whole
// song: four bars of four, as the beat placement's checks for swung eighths and off-beats.
constexpr size_t stretchBeats = 16;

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

// The bar's largest mean value halfway against its largest on a beat, folded over `bar` beats,
// over the beats from `from` on, `count` of them (whole bars).
double halfwayLead(const OnAndHalfway& values, size_t bar, size_t from, size_t count) {
  std::vector<double> on(bar, 0.0), halfway(bar, 0.0);
  for (size_t i = from; i < from + count / bar * bar; ++i) {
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
  const OnAndHalfway low = nearBeats(lowOnset, beats);
  // Whether the beats from `from` on, `count` of them, sit halfway to the bar's changes.
  auto offTheChanges = [&](size_t from, size_t count) {
    double lead = 0;
    for (size_t bar : barLengths) lead = std::max(lead, halfwayLead(change, bar, from, count));
    if (lead < clearLead) return false;
    double lowOn = 0, lowHalfway = 0;
    for (size_t i = from; i < from + count; ++i) lowOn += low.on[i], lowHalfway += low.halfway[i];
    return lowOn <= bassHoldsRatio * lowHalfway;
  };
  const size_t gaps = change.on.size();
  // The whole song, or a stretch around a beat, ending at it or starting at it: a song may slip
  // onto the off-beats for a while, and a fold over the whole of it then mixes the two grids, as
  // does a stretch centred on a beat near the slip's edge.
  std::vector<char> moves(gaps, offTheChanges(0, gaps));
  const size_t length = std::min(gaps, 2 * stretchBeats + 1);
  for (size_t i = 0; i < gaps; ++i) {
    const size_t from = std::min(i >= stretchBeats ? i - stretchBeats : 0, gaps - length);
    const size_t before = i + 1 >= length ? i + 1 - length : 0, after = std::min(i, gaps - length);
    if (offTheChanges(from, length) || offTheChanges(before, length) || offTheChanges(after, length)) moves[i] = 1;
  }
  if (std::find(moves.begin(), moves.end(), 1) == moves.end()) return beats;

  // A moved beat goes halfway to the next; a moved first beat also gets one half a gap before
  // it, and a moved last beat one half a gap beyond it, where the envelope has them.
  std::vector<int> result;
  const size_t n = beats.size();
  if (moves[0]) {
    const int first = beats[0] - (beats[1] - beats[0]) / 2;
    if (first > 0) result.push_back(first);
  }
  for (size_t i = 0; i + 1 < n; ++i) result.push_back(moves[i] ? (beats[i] + beats[i + 1]) / 2 : beats[i]);
  if (moves[gaps - 1]) {
    const int last = beats[n - 1] + (beats[n - 1] - beats[n - 2]) / 2;
    if (last < static_cast<int>(soundChange.size())) result.push_back(last);
  } else {
    result.push_back(beats[n - 1]);
  }
  return result;
}
