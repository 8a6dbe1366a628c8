#include "analysis/tempo_curve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "analysis/beat_onsets.h"

namespace {

constexpr double windowSeconds = 8.0;
constexpr double stepSeconds = 1.0;
constexpr double slowestBpm = slowestTempoBpm, fastestBpm = fastestTempoBpm;
constexpr int periodStates = 120;
// Where the music allows two levels, the one nearer this tempo is the beat. Listeners' taps centre
// near 120 BPM; 140 keeps lively songs (160 to 200 BPM) from being heard at half speed.
constexpr double preferredBpm = 140.0, preferenceOctaves = 1.0;
// Live mode: a change of tempo costs this much per octave between two windows, so that the tempo
// drifts and glides rather than wanders.
constexpr double jumpCostPerOctave = 40.0;
// The whole song: between two windows (a second apart) the tempo drifts by about this much (the
// standard deviation of the log ratio; a glide from 98 to 72 BPM over forty seconds moves 0.8 %
// a window), and a jump to a new section's tempo costs the same whatever its size (about fifteen
// windows of a typical lead), so that a piece going from 90 to 140 BPM follows it to 140 rather
// than to the nearer 70 that also fits, a glide is never taken for a jump, and a section short of
// that evidence is never followed.
constexpr double driftPerWindow = 0.017, sectionJumpCost = 6.0;
// A jump to within this much (log2) of twice or half the tempo is one by an octave: two steps of
// the grid, as near as the path tells two levels' periods apart.
constexpr double octaveTolerance = 0.045;
// How much the half beat counts next to the comb of whole beats: a true beat is usually split in
// two by the notes between, a dotted one (three eighths) is not.
constexpr double halfBeatWeight = 0.5;
// The beat level (the path's, two thirds of it or three halves of it) moves only where another
// level holds the metre together better by this much per window (about a twentieth of a typical
// window's evidence), and at this cost for each move: about fifteen windows (fifteen seconds) of
// a clear lead, so that a passing figure never changes it.
constexpr double levelMargin = 0.15, levelMoveCost = 2.0;

// The ratio between neighbouring periods of the grid, less one.
const double gridStep = std::pow(fastestBpm / slowestBpm, 1.0 / (periodStates - 1)) - 1;

double bpmOfState(int s) {
  return fastestBpm * std::pow(slowestBpm / fastestBpm, s / (periodStates - 1.0));
}

// Autocorrelation of one window of the envelope, mean removed, divided by the overlap so that
// long lags are not penalised, and by the energy so that lag 0 is 1.
std::vector<double> autocorrelation(std::span<const float> window, size_t maxLag) {
  double mean = 0;
  for (float v : window) mean += v;
  mean /= window.size();
  std::vector<double> centred(window.size());
  for (size_t i = 0; i < window.size(); ++i) centred[i] = window[i] - mean;
  std::vector<double> acf(maxLag + 1, 0.0);
  const size_t n = centred.size();
  const double* c = centred.data();
  // Eight lags at a time, each summed in the same order as alone: pair m of the running sums holds
  // lags lag + 7 - 2 m and lag + 6 - 2 m, so that one frame's eight products read eight neighbouring
  // values in order, two to a vector, and four chains of additions wait on each other less than
  // one does. The products and sums are each lag's own, lane by lane, on any machine.
  using Pair = double __attribute__((vector_size(2 * sizeof(double))));
  constexpr size_t lanes = 8;
  size_t lag = 0;
  for (; lag + lanes - 1 <= maxLag && lag + lanes - 1 < n; lag += lanes) {
    const size_t top = lag + lanes - 1;  // the longest lag of the eight, that of lane 0
    std::array<double, lanes> start{};   // the products before every lag has one
    for (size_t i = lag; i < top; ++i)
      for (size_t m = top - i; m < lanes; ++m) start[m] += c[i] * c[i - (top - m)];
    std::array<Pair, lanes / 2> sum;
    for (size_t p = 0; p < sum.size(); ++p) sum[p] = Pair{start[2 * p], start[2 * p + 1]};
    for (size_t i = top; i < n; ++i) {
      const Pair now = {c[i], c[i]};
      for (size_t p = 0; p < sum.size(); ++p) {
        Pair before;
        std::memcpy(&before, c + (i - top) + 2 * p, sizeof before);
        sum[p] += now * before;
      }
    }
    for (size_t m = 0; m < lanes; ++m) acf[top - m] = sum[m / 2][m % 2] / (n - (top - m));
  }
  for (; lag <= maxLag && lag < n; ++lag) {
    double sum = 0;
    for (size_t i = lag; i < n; ++i) sum += c[i] * c[i - lag];
    acf[lag] = sum / (n - lag);
  }
  const double energy = acf[0];
  if (energy > 0)
    for (double& v : acf) v /= energy;
  return acf;
}

// The autocorrelation's largest value within `reach` frames of a fractional lag.
double peakNear(std::span<const double> acf, double lag, double reach = 1) {
  const auto lo = static_cast<size_t>(std::max(1.0, std::floor(lag - reach)));
  const auto hi = std::min(acf.size() - 1, static_cast<size_t>(std::ceil(lag + reach)));
  double best = -1;
  for (size_t i = lo; i <= hi; ++i) best = std::max(best, acf[i]);
  return best;
}

// The beat level of each window: the path's own (factor 1), or two thirds or three halves of it,
// whichever holds the metre together best along the song (a Viterbi path over the three).
std::vector<double> levelFactors(const std::vector<std::vector<double>>& acfs, std::span<const double> periods) {
  const size_t n = periods.size();
  std::vector<std::array<int, 3>> from(n);
  std::array<double, 3> total{};
  for (size_t w = 0; w < n; ++w) stepLevelPath(total, acfs[w], periods[w], from[w]);
  std::vector<double> result(n);
  auto f = static_cast<int>(std::max_element(total.begin(), total.end()) - total.begin());
  for (size_t w = n; w-- > 0;) {
    result[w] = beatLevels[f];
    f = from[w][f];
  }
  return result;
}

// Where in [from, to) the music goes from repeating at `before` frames to repeating at `after`:
// the frame that best parts the onsets that answer one a period back at the old tempo from those
// answered one a period on at the new.
size_t changeFrame(std::span<const float> onset, long from, long to, double before, double after) {
  double total = 0;
  for (long t = from; t < to; ++t) total += onset[t] * onsetAt(onset, std::lround(t + after));
  double best = total, sum = total;
  long at = from;
  for (long t = from; t < to; ++t) {
    sum += onset[t] * (onsetAt(onset, std::lround(t - before)) - onsetAt(onset, std::lround(t + after)));
    if (sum > best) best = sum, at = t + 1;
  }
  return static_cast<size_t>(at);
}

// How clearly the song repeats at some beat period as a whole, in the units of one window's
// clarity: the best peak of the windows' mean autocorrelation. Noise's peaks fall as the square
// root of the time they are measured over, a steady beat's do not, so the peak counts as much as a
// window's peak that is as far above noise: a quiet piano that no window alone tells from noise
// still has a beat when it keeps it for a minute.
double songClarity(const std::vector<std::vector<double>>& acfs, std::span<const double> periods, double seconds) {
  size_t lags = 0;
  for (const auto& acf : acfs) lags = std::max(lags, acf.size());
  std::vector<double> mean(lags, 0.0);
  for (const auto& acf : acfs)
    for (size_t i = 0; i < acf.size(); ++i) mean[i] += acf[i];
  for (double& v : mean) v /= acfs.size();
  double best = 0;
  for (double period : periods)
    if (period + 1 < mean.size()) best = std::max(best, peakNear(mean, period));
  return best * std::sqrt(std::max(1.0, seconds / windowSeconds));
}

}  // namespace

double levelEvidence(std::span<const double> acf, double period) {
  if (period * 4 + 1 >= acf.size() || period < 3) return 0;
  // The period is known to a step of the grid, so a multiple of it only to as many steps.
  auto at = [&](double lag) { return peakNear(acf, lag, std::max(1.0, gridStep * lag)); };
  const double beat = at(period);
  // The bar counts twice: whether the beats tile it is what tells a beat of three eighths from
  // one of two (a jig's bar is two dotted quarters, a 3+3+2 bar four quarters).
  const double bar = (at(2 * period) + at(3 * period) + at(4 * period)) / 3;
  const double split = std::max(at(period / 2), 0.5 * (at(period / 3) + at(2 * period / 3)));
  return beat + 2 * bar + split;
}

double logTempoPrior(double bpm) {
  const double octaves = std::log2(bpm / preferredBpm) / preferenceOctaves;
  return -0.5 * octaves * octaves;
}

void stepLevelPath(std::array<double, 3>& total, std::span<const double> acf, double period,
                   std::array<int, 3>& from) {
  std::array<double, 3> next{};
  for (size_t f = 0; f < beatLevels.size(); ++f) {
    int arg = static_cast<int>(f);
    double best = total[f];
    for (size_t g = 0; g < beatLevels.size(); ++g)
      if (total[g] - levelMoveCost > best) best = total[g] - levelMoveCost, arg = static_cast<int>(g);
    from[f] = arg;
    next[f] = best + levelEvidence(acf, beatLevels[f] * period) - (f > 0 ? levelMargin : 0.0);
  }
  total = next;
}

TempoGrid tempoGrid(double framesPerSecond) {
  TempoGrid grid;
  for (int s = 0; s < periodStates; ++s) {
    grid.periodFrames.push_back(60.0 / bpmOfState(s) * framesPerSecond);
    grid.logPrior.push_back(logTempoPrior(bpmOfState(s)));
  }
  return grid;
}

WindowSalience windowSalience(std::span<const float> window, const TempoGrid& grid) {
  const auto& periods = grid.periodFrames;
  const auto maxLag = static_cast<size_t>(std::ceil(periods.back() * 4 + 1));
  const auto acf = autocorrelation(window, std::min(maxLag, window.size() - 1));
  std::vector<double> salience(periods.size());
  double best = 0;
  for (size_t s = 0; s < periods.size(); ++s) {
    double sum = 0, weight = 0;
    for (int k = 1; k <= 4; ++k) {
      if (periods[s] * k + 1 >= acf.size()) break;
      const double w = 1.0 / k;
      sum += w * peakNear(acf, periods[s] * k);
      weight += w;
    }
    sum += halfBeatWeight * peakNear(acf, periods[s] / 2);
    weight += halfBeatWeight;
    salience[s] = weight > 0 ? std::max(0.0, sum / weight) : 0.0;
    if (periods[s] + 1 < acf.size()) best = std::max(best, peakNear(acf, periods[s]));
  }
  WindowSalience result;
  result.clarity = best;
  result.acf = acf;
  result.logSalience.resize(periods.size());
  const double top = *std::max_element(salience.begin(), salience.end());
  for (size_t s = 0; s < periods.size(); ++s)
    result.logSalience[s] = std::log(top > 0 ? std::max(salience[s] / top, 1e-3) : 1.0) + grid.logPrior[s];
  return result;
}

namespace {

// What a move by each number of the grid's steps costs, from 0 on.
using MoveCosts = std::array<double, periodStates>;

MoveCosts liveMoveCosts() {
  const double octavesPerState = std::log2(fastestBpm / slowestBpm) / (periodStates - 1);
  const double costPerState = jumpCostPerOctave * octavesPerState;
  MoveCosts costs{};
  for (int d = 0; d < periodStates; ++d) costs[d] = costPerState * d;
  return costs;
}

MoveCosts songMoveCosts() {
  const double logStep = std::log(fastestBpm / slowestBpm) / (periodStates - 1);
  MoveCosts costs{};
  for (int d = 0; d < periodStates; ++d) {
    const double drifts = d * logStep / driftPerWindow;
    costs[d] = std::min(0.5 * drifts * drifts, sectionJumpCost);
  }
  return costs;
}

const MoveCosts liveCosts = liveMoveCosts(), songCosts = songMoveCosts();

// One window on along the most likely path of periods, a move costing `costs` by its size.
void stepPath(std::vector<double>& score, std::span<const double> logSalience, std::span<int> from,
              const MoveCosts& costs) {
  const auto states = static_cast<int>(score.size());
  std::vector<double> next(score.size());
  for (int s = 0; s < states; ++s) {
    double best = -std::numeric_limits<double>::infinity();
    int arg = s;
    for (int r = 0; r < states; ++r) {
      const double v = score[r] - costs[std::abs(r - s)];
      if (v > best) best = v, arg = r;
    }
    next[s] = best + logSalience[s];
    if (!from.empty()) from[s] = arg;
  }
  score.swap(next);
}

}  // namespace

// Live mode has no later windows to take back a jump it follows, so every move keeps costing by
// its size there.
void stepTempoPath(std::vector<double>& score, std::span<const double> logSalience, std::span<int> from) {
  stepPath(score, logSalience, from, liveCosts);
}

TempoCurve estimateTempo(std::span<const float> onset, double framesPerSecond) {
  TempoCurve curve;
  const size_t frames = onset.size();
  curve.periodFrames.assign(frames, 60.0 / preferredBpm * framesPerSecond);
  const auto windowLength = static_cast<size_t>(windowSeconds * framesPerSecond);
  const auto step = std::max<size_t>(1, static_cast<size_t>(stepSeconds * framesPerSecond));
  if (frames < framesPerSecond * 2) return curve;

  const TempoGrid grid = tempoGrid(framesPerSecond);
  const std::vector<double>& periods = grid.periodFrames;

  // Window centres; a song shorter than a window has one window over all of it.
  std::vector<size_t> centres;
  std::vector<std::vector<double>> logSalience;
  std::vector<double> clarities;
  std::vector<std::vector<double>> acfs;
  for (size_t start = 0;; start += step) {
    const size_t end = std::min(frames, start + windowLength);
    WindowSalience window = windowSalience(onset.subspan(start, end - start), grid);
    clarities.push_back(window.clarity);
    acfs.push_back(std::move(window.acf));
    logSalience.push_back(std::move(window.logSalience));
    centres.push_back((start + end) / 2);
    if (end == frames) break;
  }
  std::vector<double> sorted = clarities;
  // The upper quartile: a glide or reverb blurs the repetition of most windows, noise never
  // repeats in any. Where the whole song repeats more clearly for its length, its clarity counts.
  const size_t upperQuartile = sorted.size() * 3 / 4;
  std::nth_element(sorted.begin(), sorted.begin() + upperQuartile, sorted.end());
  curve.clarity = std::max(sorted[upperQuartile], songClarity(acfs, periods, frames / framesPerSecond));

  // Viterbi over the windows.
  const size_t n = centres.size();
  std::vector<double> score = logSalience[0];
  std::vector<std::vector<int>> from(n, std::vector<int>(periodStates, 0));
  for (size_t w = 1; w < n; ++w) stepPath(score, logSalience[w], from[w], songCosts);
  std::vector<int> path(n);
  path[n - 1] = static_cast<int>(std::max_element(score.begin(), score.end()) - score.begin());
  for (size_t w = n - 1; w > 0; --w) path[w - 1] = from[w][path[w]];
  std::vector<double> pathPeriods(n);
  for (size_t w = 0; w < n; ++w) pathPeriods[w] = periods[path[w]];
  // A move that cost the jump's price is a jump; between the windows' centres, the new section starts.
  // A jump by an octave is the path taking another level of the same beat, most often where a glide
  // carries the tempo away from the preferred one: the path goes on at its old level, and whether
  // the beat's level changes there is for the beats' own onsets to tell.
  double fold = 1;
  std::vector<size_t> jumpWindows;
  for (size_t w = 1; w < n; ++w) {
    if (songCosts[std::abs(path[w] - path[w - 1])] == sectionJumpCost) {
      const double octaves = std::log2(periods[path[w]] / periods[path[w - 1]]);
      if (std::abs(std::abs(octaves) - 1) < octaveTolerance) {
        fold *= periods[path[w - 1]] / periods[path[w]];
      } else {
        fold = 1;
        jumpWindows.push_back(w);
      }
    }
    pathPeriods[w] *= fold;
  }
  const std::vector<double> factors = levelFactors(acfs, pathPeriods);
  for (size_t w = 0; w < n; ++w) pathPeriods[w] *= factors[w];

  // Between window centres the period glides; before the first and after the last it holds.
  for (size_t t = 0; t < frames; ++t) {
    const auto after = std::upper_bound(centres.begin(), centres.end(), t) - centres.begin();
    if (after == 0) {
      curve.periodFrames[t] = pathPeriods.front();
    } else if (static_cast<size_t>(after) == n) {
      curve.periodFrames[t] = pathPeriods.back();
    } else {
      const double f = double(t - centres[after - 1]) / double(centres[after] - centres[after - 1]);
      curve.periodFrames[t] = std::exp((1 - f) * std::log(pathPeriods[after - 1]) + f * std::log(pathPeriods[after]));
    }
  }
  // A window hears a change of tempo for as long as it overlaps it, and the path may take the new
  // tempo some seconds before the change or after it. Within half a window of the jump, the tempo
  // steps where the onsets stop repeating at the old period and start repeating at the new.
  const auto half = static_cast<long>(windowLength / 2);
  for (size_t j = 0; j < jumpWindows.size(); ++j) {
    const size_t w = jumpWindows[j];
    const long middle = static_cast<long>(centres[w - 1] + centres[w]) / 2;
    long from = std::max(0L, middle - half), to = std::min(static_cast<long>(frames), middle + half);
    if (j > 0) from = std::max(from, static_cast<long>(curve.jumpFrames.back()));
    if (j + 1 < jumpWindows.size())
      to = std::min(to, static_cast<long>(centres[jumpWindows[j + 1] - 1] + centres[jumpWindows[j + 1]]) / 2);
    const size_t at = changeFrame(onset, from, to, pathPeriods[w - 1], pathPeriods[w]);
    for (auto t = static_cast<size_t>(from); t < static_cast<size_t>(to); ++t)
      curve.periodFrames[t] = t < at ? pathPeriods[w - 1] : pathPeriods[w];
    curve.jumpFrames.push_back(at);
  }
  return curve;
}
