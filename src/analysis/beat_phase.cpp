#include "analysis/beat_phase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "analysis/beat_onsets.h"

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

namespace {

// Points of the pattern per beat, and the turns (in those points) a slipped stretch is tried at:
// quarters, thirds and a half of a beat.
constexpr size_t patternPoints = 12;
constexpr std::array<size_t, 5> slips{3, 4, 6, 8, 9};
using Pattern = std::array<double, patternPoints>;
// The beats on either side over which a beat's pattern is gathered.
constexpr size_t patternStretch = 8;
// What a turned pattern must win by, per beat, and what moving into or out of a turn costs.
constexpr double slipMargin = 0.1, slipMoveCost = 2.0;
// How near (in beats) the beats' step in phase must come to the turn, and how many beats on each
// side of a stretch's end, a few beats away from it, tell the phase there.
constexpr double stepTolerance = 0.1;
constexpr size_t stepGap = 6, stepBeats = 6;

// Each beat's pattern: the onsets at the pattern's points up to the next beat.
std::vector<Pattern> beatPatterns(std::span<const float> onset, const std::vector<int>& beats) {
  std::vector<Pattern> patterns(beats.size() - 1);
  for (size_t i = 0; i + 1 < beats.size(); ++i)
    for (size_t k = 0; k < patternPoints; ++k)
      patterns[i][k] = onsetAt(onset, beats[i] + std::lround(double(beats[i + 1] - beats[i]) * k / patternPoints));
  return patterns;
}

// How alike two patterns are, the second turned by `turn` points: their correlation away from the
// beat, whose own onset is where the beats were placed, slipped or not, and so tells nothing.
double alike(const Pattern& a, const Pattern& b, size_t turn) {
  constexpr size_t first = 1, last = patternPoints;
  double ma = 0, mb = 0;
  for (size_t k = first; k < last; ++k) ma += a[k], mb += b[(k + turn) % patternPoints];
  ma /= last - first, mb /= last - first;
  double ab = 0, aa = 0, bb = 0;
  for (size_t k = first; k < last; ++k) {
    const double da = a[k] - ma, db = b[(k + turn) % patternPoints] - mb;
    ab += da * db, aa += da * da, bb += db * db;
  }
  return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0.0;
}

// The median of the beats' phases against the tempo over [from, to) of them (clamped to the song).
double phaseOver(const std::vector<double>& phase, long from, long to) {
  from = std::max(0L, from), to = std::min(static_cast<long>(phase.size()), to);
  if (to - from < 1) return std::nan("");
  std::vector<double> part(phase.begin() + from, phase.begin() + to);
  std::nth_element(part.begin(), part.begin() + part.size() / 2, part.end());
  return part[part.size() / 2];
}

}  // namespace

std::vector<int> beatsKeepingTheSongsPattern(std::span<const float> onset, std::span<const double> periodFrames,
                                             std::vector<int> beats) {
  if (beats.size() < 2 * patternStretch + 2) return beats;
  const auto patterns = beatPatterns(onset, beats);
  const size_t n = patterns.size();
  Pattern song{};
  for (const auto& p : patterns)
    for (size_t k = 0; k < patternPoints; ++k) song[k] += p[k];
  // Running sums give each beat its stretch's pattern.
  std::vector<Pattern> sums(n + 1);
  for (size_t i = 0; i < n; ++i)
    for (size_t k = 0; k < patternPoints; ++k) sums[i + 1][k] = sums[i][k] + patterns[i][k];
  constexpr size_t states = slips.size() + 1;
  std::vector<std::array<int, states>> from(n);
  std::array<double, states> total{};
  for (size_t i = 0; i < n; ++i) {
    const size_t lo = i >= patternStretch ? i - patternStretch : 0, hi = std::min(n, i + patternStretch + 1);
    // The stretch against the rest of the song, which it would otherwise partly match by itself.
    Pattern local{}, rest{};
    for (size_t k = 0; k < patternPoints; ++k) local[k] = sums[hi][k] - sums[lo][k], rest[k] = song[k] - local[k];
    std::array<double, states> next{};
    for (size_t s = 0; s < states; ++s) {
      int arg = static_cast<int>(s);
      double best = total[s];
      for (size_t r = 0; r < states; ++r)
        if (r != s && total[r] - slipMoveCost > best) best = total[r] - slipMoveCost, arg = static_cast<int>(r);
      from[i][s] = arg;
      next[s] = best + (s == 0 ? alike(local, rest, 0) : alike(local, rest, slips[s - 1]) - slipMargin);
    }
    total = next;
  }
  std::vector<int> state(n);
  auto s = static_cast<int>(std::max_element(total.begin(), total.end()) - total.begin());
  for (size_t i = n; i-- > 0;) {
    state[i] = s;
    s = from[i][s];
  }
  // A stretch has slipped only where the beats themselves stepped in phase by its turn, at each of
  // its ends that has beats beyond it: a section whose pattern merely looks like the song's turned
  // (a jig after a rock beat) keeps its beats. The phase is the beats' own against the tempo.
  std::vector<double> phase(n + 1, 0.0);
  for (size_t i = 1; i <= n; ++i)
    phase[i] = phase[i - 1] + double(beats[i] - beats[i - 1]) / periodFrames[beats[i - 1]] - 1;
  const auto turnOf = [](int st) { return st == 0 ? 0.0 : double(slips[st - 1]) / patternPoints; };
  // The phase a few beats before beat `at` and a few beats after it, clear of the step itself.
  const auto phaseBefore = [&](size_t at) {
    return phaseOver(phase, long(at) - long(stepGap + stepBeats), long(at) - long(stepGap));
  };
  const auto phaseAfter = [&](size_t at) { return phaseOver(phase, at + stepGap, at + stepGap + stepBeats); };
  const auto steppedBy = [&](size_t at, double turn) {
    return std::abs(std::remainder(phaseAfter(at) - phaseBefore(at) - turn, 1.0)) < stepTolerance;
  };
  for (size_t a = 0; a < n;) {
    size_t b = a;
    while (b < n && state[b] == state[a]) ++b;
    if (state[a] != 0) {
      bool stepped = true;
      const double inside = turnOf(state[a]);
      if (a > 0) stepped &= steppedBy(a, inside - turnOf(state[a - 1]));
      if (b < n) stepped &= steppedBy(b, turnOf(state[b]) - inside);
      if (!stepped) std::fill(state.begin() + a, state.begin() + b, 0);
    }
    a = b;
  }
  if (std::all_of(state.begin(), state.end(), [](int v) { return v == 0; })) return beats;
  // The stretches' pattern is judged over many beats, so their ends are known only roughly: each
  // end moves to the beat where the beats' phase stepped, within a stretch's reach.
  std::vector<size_t> ends;
  for (size_t i = 1; i < n; ++i)
    if (state[i] != state[i - 1]) ends.push_back(i);
  for (size_t e = 0; e < ends.size(); ++e) {
    const size_t at = ends[e];
    const double before = phaseBefore(at), after = phaseAfter(at);
    const size_t lo = std::max(e > 0 ? ends[e - 1] + 1 : 1, at > patternStretch ? at - patternStretch : 1);
    const size_t hi = std::min(e + 1 < ends.size() ? ends[e + 1] - 1 : n - 1, at + patternStretch);
    size_t best = at;
    double bestMisfit = std::numeric_limits<double>::infinity();
    for (size_t x = lo; x <= hi; ++x) {
      double misfit = 0;
      for (size_t i = lo; i <= hi; ++i) misfit += std::abs(std::remainder(phase[i] - (i < x ? before : after), 1.0));
      if (misfit < bestMisfit) bestMisfit = misfit, best = x;
    }
    const int was = state[at - 1], now = state[at];
    for (size_t i = lo; i <= hi; ++i) state[i] = i < best ? was : now;
  }
  std::vector<int> moved;
  for (size_t i = 0; i < n; ++i) {
    int at = beats[i];
    if (state[i] != 0)
      at += static_cast<int>(std::lround(double(beats[i + 1] - beats[i]) * (patternPoints - slips[state[i] - 1]) / patternPoints));
    // Where a stretch ends, a moved beat may fall on or near the next one.
    if (!moved.empty() && at - moved.back() < (beats[i + 1] - beats[i]) / 2) continue;
    moved.push_back(at);
  }
  if (beats.back() - moved.back() >= (beats[n] - beats[n - 1]) / 2) moved.push_back(beats.back());
  return moved;
}
