#include "analysis/beat_octave.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/beat_onsets.h"
#include "analysis/tempo_curve.h"

namespace {

// How much a level's evenness counts against the tempo prior (log), for all the onsets and for
// the low bands' alone (where the bass and the kick drum tell the beat from the notes between),
// and the balance at which a level is as likely as its tempo alone says. The weights were chosen
// on the tune half of the evaluation set; the low bands' weight is the least that keeps off-beat
// chords over a kick on every beat from doubling the tempo.
constexpr double allWeight = 2.0, lowWeight = 2.0, neutral = 0.5;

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

// How far the onsets between the beats must stand out where the music divides them (halfway, or
// a third and two thirds of the way) over where it does not, for the beats to count as divided;
// and how far for a level half as fast. Chosen on the tune half of the evaluation set and its
// extra scores: beats placed on a slow piece's even eighths reach 0.8 to 1.05, the level half as
// fast that those eighths divide 1.6 and more; a ballad's own beat over a soft arpeggio reaches
// only 1.1 and its half-speed level 1.4, which must not count.
constexpr double dividedLead = 1.1, slowerDividedLead = 1.5;
// Over fewer beats than this the onsets between them are too few to tell a division from chance
// (live mode judges 8 s at a time, at most 33 beats, where a quiet bar or two would decide).
constexpr size_t leastBeatsForDivision = 40;

// How strongly the onsets come a fraction of the way from each beat to the next, against those on
// the beats: each beat's value there over the median on the beats (at most 1), averaged.
double presence(std::span<const float> onset, const std::vector<int>& beats, double fraction, double median) {
  double sum = 0;
  for (size_t i = 0; i + 1 < beats.size(); ++i)
    sum += std::min(1.0, onsetAt(onset, std::lround(beats[i] + fraction * (beats[i + 1] - beats[i]))) / median);
  return sum / static_cast<double>(beats.size() - 1);
}

// How far the onsets between the beats follow a division of them: how many times as strong they
// come halfway (or a third and two thirds of the way) as elsewhere between; 0 where nothing tells.
// A song's beat is nearly always divided by the notes between; where the notes between come
// anywhere alike, the beats are the music's fastest pulse.
double divisionLead(std::span<const float> onset, const std::vector<int>& beats) {
  if (beats.size() < 3) return 0;
  std::vector<double> on;
  for (size_t i = 0; i + 1 < beats.size(); ++i) on.push_back(onsetAt(onset, beats[i]));
  std::nth_element(on.begin(), on.begin() + on.size() / 2, on.end());
  const double median = on[on.size() / 2];
  if (median <= 0) return 0;
  const double half = presence(onset, beats, 0.5, median);
  const double quarters = 0.5 * (presence(onset, beats, 0.25, median) + presence(onset, beats, 0.75, median));
  const double thirds = 0.5 * (presence(onset, beats, 1.0 / 3, median) + presence(onset, beats, 2.0 / 3, median));
  const double split = std::max(half, thirds);
  const double elsewhere = half >= thirds ? std::max(quarters, thirds) : std::max(half, quarters);
  return elsewhere > 0 ? split / elsewhere : 0.0;
}

// Every other beat, from the first or the second, whichever carry the stronger onsets.
std::vector<int> strongerHalf(std::span<const float> onset, const std::vector<int>& beats) {
  std::array<double, 2> sum{};
  for (size_t i = 0; i < beats.size(); ++i) sum[i % 2] += onsetAt(onset, beats[i]);
  std::vector<int> half;
  for (size_t i = sum[1] > sum[0] ? 1 : 0; i < beats.size(); i += 2) half.push_back(beats[i]);
  return half;
}

// Whether the beats' onsets group in threes more clearly than in twos (the eighths of a 6/8 or
// 12/8 bar): a level half as fast would then be no level of the music at all.
bool groupsInThrees(std::span<const float> onset, const std::vector<int>& beats, double parity) {
  std::array<double, 3> sum{}, count{};
  for (size_t i = 0; i < beats.size(); ++i) sum[i % 3] += onsetAt(onset, beats[i]), ++count[i % 3];
  std::array<double, 3> mean{};
  for (size_t k = 0; k < 3; ++k) mean[k] = sum[k] / std::max(1.0, count[k]);
  const auto top = static_cast<size_t>(std::max_element(mean.begin(), mean.end()) - mean.begin());
  return balance(mean[top], 0.5 * (mean[(top + 1) % 3] + mean[(top + 2) % 3])) < parity;
}

// Beats that are the music's fastest pulse, where every other one of them is divided by the rest
// (a slow ballad's even eighths, a strummed guitar's): the tempo prior would keep such beats at
// the faster level whatever the accents say, so there the accents alone decide.
bool pulseOfASlowerBeat(std::span<const float> onset, const std::vector<int>& beats, double parity) {
  if (beats.size() < leastBeatsForDivision) return false;
  const double lead = divisionLead(onset, beats);
  return lead > 0 && lead <= dividedLead && divisionLead(onset, strongerHalf(onset, beats)) > slowerDividedLead &&
         !groupsInThrees(onset, beats, parity);
}

}  // namespace

double octaveFactor(std::span<const float> onset, std::span<const float> lowOnset, const std::vector<int>& beats,
                    double hopSeconds, size_t leastBeats) {
  if (beats.size() < std::max<size_t>(leastBeats, 2)) return 1;
  const double bpm = 60.0 / (medianGap(beats) * hopSeconds);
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
    const double prior = pulseOfASlowerBeat(onset, beats, all.parity) ? logTempoPrior(bpm) : logTempoPrior(bpm / 2);
    const double slower = prior - evenness(all.parity, low.parity);
    if (slower > best) best = slower, factor = 2;
  }
  return factor;
}
