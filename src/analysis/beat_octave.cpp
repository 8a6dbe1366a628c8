#include "analysis/beat_octave.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/tempo_curve.h"

namespace {

// How much a level's evenness counts against the tempo prior (log), for all the onsets and for
// the low bands' alone (where the bass and the kick drum tell the beat from the notes between),
// and the balance at which a level is as likely as its tempo alone says. The weights were chosen
// on the tune half of the evaluation set; the low bands' weight is the least that keeps off-beat
// chords over a kick on every beat from doubling the tempo.
constexpr double allWeight = 2.0, lowWeight = 2.0, neutral = 0.5;

// The onset a beat carries: the largest within a frame of it, as the beats are placed to a frame.
double onsetAt(std::span<const float> onset, long frame) {
  double best = 0;
  for (long k = std::max(0L, frame - 1); k <= frame + 1 && k < static_cast<long>(onset.size()); ++k)
    best = std::max(best, static_cast<double>(onset[k]));
  return best;
}

// The smaller of two strengths over the larger: 1 when they are equal, 0 when one is nothing.
double balance(double a, double b) {
  const double larger = std::max(a, b);
  return larger > 0 ? std::min(a, b) / larger : 0.0;
}

struct Balances {
  double halfway = 0;  // the onsets halfway between the beats against those on them
  double parity = 0;   // the odd beats' onsets against the even beats'
  bool splitInTwo = false;  // more onsets halfway than a third and two thirds of the way on
};

Balances balances(std::span<const float> onset, const std::vector<int>& beats) {
  std::array<double, 2> parity{};
  double onBeats = 0, halfway = 0, thirds = 0;
  for (size_t i = 0; i < beats.size(); ++i) {
    const double here = onsetAt(onset, beats[i]);
    parity[i % 2] += here / ((beats.size() + 1 - i % 2) / 2);
    if (i + 1 == beats.size()) break;
    onBeats += here;
    const double gap = beats[i + 1] - beats[i];
    halfway += onsetAt(onset, std::lround(beats[i] + gap / 2));
    thirds += 0.5 * (onsetAt(onset, std::lround(beats[i] + gap / 3)) + onsetAt(onset, std::lround(beats[i] + 2 * gap / 3)));
  }
  return {balance(halfway, onBeats), balance(parity[0], parity[1]), halfway > thirds};
}

}  // namespace

double octaveFactor(std::span<const float> onset, std::span<const float> lowOnset, const std::vector<int>& beats,
                    double hopSeconds, size_t leastBeats) {
  if (beats.size() < std::max<size_t>(leastBeats, 2)) return 1;
  std::vector<int> gaps;
  for (size_t i = 0; i + 1 < beats.size(); ++i) gaps.push_back(beats[i + 1] - beats[i]);
  std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
  const double bpm = 60.0 / (gaps[gaps.size() / 2] * hopSeconds);
  const Balances all = balances(onset, beats), low = balances(lowOnset, beats);
  // How well a level twice as fast as the beats holds (positive) or falls apart into strong and
  // weak beats (negative), from how even its beats' onsets are.
  auto evenness = [&](double a, double l) { return allWeight * (a - neutral) + lowWeight * (l - neutral); };

  double best = logTempoPrior(bpm), factor = 1;
  // A beat split in three (a jig's dotted quarter) has no level twice as fast.
  if (2 * bpm <= fastestTempoBpm && all.splitInTwo) {
    const double faster = logTempoPrior(2 * bpm) + evenness(all.halfway, low.halfway);
    if (faster > best) best = faster, factor = 0.5;
  }
  if (bpm / 2 >= slowestTempoBpm) {
    const double slower = logTempoPrior(bpm / 2) - evenness(all.parity, low.parity);
    if (slower > best) best = slower, factor = 2;
  }
  return factor;
}
