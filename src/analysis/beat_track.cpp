#include "analysis/beat_track.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// How strongly a gap other than the period is punished, per squared log ratio.
constexpr double tightness = 100.0;
// How many times the onsets a third after the beats must outweigh those two thirds after before
// the beats count as sitting on swung eighths, and how much the swung beat's pattern then adds.
constexpr double swungEighthsRatio = 2.0;
constexpr double swingWeight = 0.5;
// The beats on either side of a beat over which it is judged to sit on swung eighths or on the
// off-beats: four bars of four, long enough that a passing figure does not move the beats, short
// enough to catch a slip of a few bars.
constexpr size_t stretchBeats = 16;
// How many times the low bands' onsets halfway between the beats must outweigh those on them
// before the beats count as sitting on the off-beats, and how much the low bands' onsets on a
// beat against those half a beat on then add to it (chosen on the tune half of the evaluation
// set: twice as much doubles a few steady pieces' errors near their ends).
constexpr double offBeatBassRatio = 1.5, offBeatBassWeight = 0.5;

// Where the beats run on beyond the song's loud part: a beat under the song's usual strength still
// carries an onset if it is this many times the envelope's median over the beat around it (noise's
// ripple, on whose peaks the path also falls, reaches about 1.2 to 1.4; a piano's notes 1.5 to 3),
// unless it is fainter than this share of that usual strength (the ripple of a dying tail).
constexpr double standsOut = 1.5, faintShare = 0.25;

// The envelope, smoothed a little and scaled to unit standard deviation, so that the tightness
// means the same for quiet and loud music.
std::vector<double> localScore(std::span<const float> onset) {
  const size_t n = onset.size();
  std::vector<double> smooth(n, 0.0);
  constexpr double kernel[] = {0.25, 0.5, 1.0, 0.5, 0.25};
  for (size_t t = 0; t < n; ++t) {
    double sum = 0;
    for (int k = -2; k <= 2; ++k) {
      const auto i = static_cast<long>(t) + k;
      if (i >= 0 && i < static_cast<long>(n)) sum += kernel[k + 2] * onset[i];
    }
    smooth[t] = sum;
  }
  double mean = 0, square = 0;
  for (double v : smooth) mean += v;
  mean /= std::max<size_t>(n, 1);
  for (double v : smooth) square += (v - mean) * (v - mean);
  const double deviation = std::sqrt(square / std::max<size_t>(n, 1));
  if (deviation > 0)
    for (double& v : smooth) v /= deviation;
  return smooth;
}

std::vector<int> bestPath(const std::vector<double>& local, std::span<const double> periodFrames) {
  const auto n = static_cast<int>(local.size());
  std::vector<double> total(n);
  std::vector<int> previous(n, -1);
  // The logarithms of the gaps, which every frame asks for again.
  std::vector<double> logGap;
  for (int t = 0; t < n; ++t) {
    const double period = periodFrames[t];
    const int earliest = std::max(0, t - static_cast<int>(std::lround(2 * period)));
    const int latest = t - static_cast<int>(std::lround(period / 2));
    while (static_cast<int>(logGap.size()) <= t - earliest) logGap.push_back(std::log(static_cast<double>(logGap.size())));
    const double logPeriod = std::log(period);
    double best = -std::numeric_limits<double>::infinity();
    for (int s = earliest; s <= latest; ++s) {
      const double misfit = logGap[t - s] - logPeriod;
      const double v = total[s] - tightness * misfit * misfit;
      if (v > best) best = v, previous[t] = s;
    }
    total[t] = local[t] + (previous[t] >= 0 ? best : 0.0);
  }

  // The last beat: the last local peak of the total whose score is not far below the typical
  // peak, so that beats stop where the music does.
  std::vector<int> peaks;
  for (int t = 1; t + 1 < n; ++t)
    if (total[t] > total[t - 1] && total[t] >= total[t + 1]) peaks.push_back(t);
  int last = n - 1;
  if (!peaks.empty()) {
    std::vector<double> values;
    for (int t : peaks) values.push_back(total[t]);
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    const double median = values[values.size() / 2];
    last = peaks.back();
    for (auto it = peaks.rbegin(); it != peaks.rend(); ++it)
      if (total[*it] >= 0.5 * median) {
        last = *it;
        break;
      }
  }
  std::vector<int> beats;
  for (int t = last; t >= 0; t = previous[t]) beats.push_back(t);
  std::reverse(beats.begin(), beats.end());

  // Beats in the silence before the music starts and after it ends carry no onset at all. A quiet
  // end of the music itself (the drums drop out, a piano plays on) is softer than the song's beats
  // but still stands out from the envelope around each beat; the ripple of noise or of a dying
  // tail, where the path still finds its little peaks, does not, or is faint beside the music.
  double strength = 0;
  for (int t : beats) strength += local[t] * local[t];
  const double threshold = 0.5 * std::sqrt(strength / beats.size());
  auto weak = [&](int t) {
    if (local[t] >= threshold) return false;
    if (local[t] < faintShare * threshold) return true;
    const auto reach = static_cast<int>(std::lround(periodFrames[t] / 2));
    std::vector<double> around(local.begin() + std::max(0, t - reach), local.begin() + std::min(n, t + reach + 1));
    std::nth_element(around.begin(), around.begin() + around.size() / 2, around.end());
    return local[t] <= standsOut * around[around.size() / 2];
  };
  auto first = beats.begin();
  while (first != beats.end() && weak(*first)) ++first;
  beats.erase(beats.begin(), first);
  while (!beats.empty() && weak(beats.back())) beats.pop_back();
  return beats;
}

// Per frame, whether the beats around it (over the whole song, or over the stretch of beats on
// either side) have more of `a` than `ratio` times `b`, each summed over those beats.
std::vector<char> stretchesWhere(const std::vector<int>& beats, const std::vector<double>& a,
                                 const std::vector<double>& b, double ratio, long frames) {
  auto holds = [&](size_t from, size_t to) {
    double sumA = 0, sumB = 0;
    for (size_t i = from; i < to; ++i) sumA += a[i], sumB += b[i];
    return sumA > ratio * std::max(0.0, sumB);
  };
  std::vector<char> result(frames, holds(0, beats.size()));
  // A whole stretch also at the song's ends, where it cannot be centred.
  const size_t length = std::min(beats.size(), 2 * stretchBeats + 1);
  for (size_t i = 0; i + 1 < beats.size(); ++i) {
    const size_t from = std::min(i >= stretchBeats ? i - stretchBeats : 0, beats.size() - length);
    if (holds(from, from + length))
      std::fill(result.begin() + beats[i], result.begin() + beats[i + 1], 1);
  }
  return result;
}

}  // namespace

// The low bands' onsets within a frame of each beat, summed over the beats.
double lowOnsetsAt(std::span<const float> lowOnset, const std::vector<int>& beats) {
  double sum = 0;
  for (int b : beats)
    for (int k = std::max(0, b - 1); k <= b + 1 && k < static_cast<int>(lowOnset.size()); ++k) sum += lowOnset[k];
  return sum;
}

std::vector<int> placeBeats(std::span<const float> onset, std::span<const float> lowOnset,
                            std::span<const double> periodFrames) {
  if (onset.empty()) return {};
  const auto smooth = localScore(onset);
  auto beats = bestPath(smooth, periodFrames);
  if (beats.empty()) return beats;
  // A swung eighth falls late in its beat, two thirds on, never a third on. Onsets a third after
  // the beats and few two thirds after mean the beats sit on the swung eighths: then every frame
  // is also scored by the onsets that would follow it as a swung beat. And the kick drum and the
  // bass mostly play on the beat: where they play far more halfway between the beats than on
  // them, every frame is also scored by the low bands' onsets on it against those half a beat
  // on. Each is judged over the whole song and over each stretch of a few bars, so that beats
  // which slip onto the swung eighths or the off-beats for a while are put back; then the beats
  // are placed again.
  const auto n = static_cast<long>(smooth.size());
  const auto low = localScore(lowOnset);
  auto at = [](const std::vector<double>& score, double f) {
    const auto i = static_cast<long>(std::lround(f));
    return i < static_cast<long>(score.size()) ? score[i] : 0.0;
  };
  std::vector<double> third, twoThirds, halfOn, onBeat, halfBeat, thirdBeat;
  for (int b : beats) {
    third.push_back(at(smooth, b + periodFrames[b] / 3));
    twoThirds.push_back(at(smooth, b + 2 * periodFrames[b] / 3));
    halfOn.push_back(at(smooth, b + periodFrames[b] / 2));
    onBeat.push_back(lowOnsetsAt(lowOnset, {b}));
    halfBeat.push_back(lowOnsetsAt(lowOnset, {static_cast<int>(std::lround(b + periodFrames[b] / 2))}));
    thirdBeat.push_back(lowOnsetsAt(lowOnset, {static_cast<int>(std::lround(b + periodFrames[b] / 3))}));
  }
  std::vector<char> onSwung = stretchesWhere(beats, third, twoThirds, swungEighthsRatio, n);
  // Beats twice as slow as a swung beat see the same a third on: the short swung eighth that
  // leads into the next quarter, which follows it a sixth on, halfway between the beats. Where
  // that quarter outweighs the note a third on, the beats are on the quarters, not on swung eighths.
  const std::vector<char> leadsIntoQuarter = stretchesWhere(beats, halfOn, third, 1.0, n);
  for (long t = 0; t < n; ++t) onSwung[t] &= !leadsIntoQuarter[t];
  const std::vector<char> offBeat = stretchesWhere(beats, halfBeat, onBeat, offBeatBassRatio, n);
  // Where the kick drum and the bass play far more a third after the beats than on them, the
  // beats sit on the last third of the beat, a jig's third eighth or a swung eighth, which the
  // envelope alone cannot tell from the beat when the beat's own notes are faint (a telephone's
  // band, noise): every frame is also scored by its low onsets against those a third on.
  const std::vector<char> bassAThirdOn = stretchesWhere(beats, thirdBeat, onBeat, offBeatBassRatio, n);
  const auto anyOf = [](const std::vector<char>& v) { return std::find(v.begin(), v.end(), 1) != v.end(); };
  if (anyOf(onSwung) || anyOf(offBeat) || anyOf(bassAThirdOn)) {
    std::vector<double> local(smooth);
    for (long t = 0; t < n; ++t) {
      const double p = periodFrames[t];
      if (onSwung[t]) local[t] += swingWeight * (at(smooth, t + 2 * p / 3) - at(smooth, t + p / 3));
      if (offBeat[t]) local[t] += offBeatBassWeight * (at(low, t) - at(low, t + p / 2));
      if (bassAThirdOn[t]) local[t] += offBeatBassWeight * (at(low, t) - at(low, t + p / 3));
    }
    beats = bestPath(local, periodFrames);
  }

  // The kick drum and the bass mostly play on the beat. Where they play far more halfway between
  // the beats than on them, the beats sit on the off-beats: they move by half a period.
  std::vector<int> halfway;
  for (int b : beats) {
    const int h = b + static_cast<int>(std::lround(periodFrames[b] / 2));
    if (h < static_cast<int>(onset.size())) halfway.push_back(h);
  }
  if (lowOnsetsAt(lowOnset, halfway) > offBeatBassRatio * lowOnsetsAt(lowOnset, beats)) beats = halfway;
  return beats;
}
