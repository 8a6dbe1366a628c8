#include "analysis/online_beat_tracker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <span>
#include <vector>

#include "analysis/attacks.h"
#include "analysis/band_levels.h"
#include "analysis/beat_octave.h"
#include "analysis/onset_envelope.h"
#include "analysis/tempo_curve.h"

namespace {

// The onset strength and band levels kept: the tempo window and the span of any beat asked about.
constexpr double historySeconds = 8.0;
// The tempo is read from the last few seconds, often: a change of tempo shows within a few beats.
constexpr double tempoWindowSeconds = 5.0;
constexpr double tempoStepSeconds = 0.25;
// Each view of the onsets is scaled by its mean over about this long, so that a quiet song and a
// loud one give the same strengths.
constexpr double normalisingSeconds = 10.0;
// Below this level (dB of the mean square, 0 dB a full-scale square wave) the music has stopped.
constexpr float silenceGateDb = -60.0f;
// Silence this long is a pause in the music, not the quiet between two notes.
constexpr double pauseSeconds = 0.5;
// Silence this long lets go of the beat.
constexpr double silenceToUnlock = 1.2;
// Every phase of the beat is a hypothesis, scored by the onset strength a comb of this many beats
// collects, the older ones counting less; the period may stray this far from the tempo estimate to
// follow a ramp.
constexpr int combBeats = 12;
constexpr double combDecay = 0.8;
constexpr int periodSteps = 4;
constexpr double periodStep = 0.01;
constexpr double periodSpread = 0.03;  // the stray's standard deviation
// Swing: onsets two thirds of a beat after the beats, and few one third after, mean swung eighths
// after the beats, as the whole-song tracker reads them (beat_track.cpp): a phase gains that much
// of the difference, so that the beat does not sit on the short eighth before it.
constexpr double swingWeight = 0.5;
// The kick drum and the bass mostly play on the beat: a phase gains that much of the low bands'
// onsets on its beats.
constexpr double bassWeight = 0.5;
// The phase shown follows its own peak of the evidence within this share of a period of where its
// beats were heading. Another phase is taken once the log of how many times its evidence exceeds
// the shown one's, less a drift, summed frame by frame (never below 0), passes a bound (the
// causal form of a beat path that may jump phase at a cost): a rival twice as strong wins within a
// second, one 20 % stronger after about six, one less than 10 % stronger never, so that a wrong
// start is mended within two bars and a lucky bar does not move the beat.
constexpr double followShare = 0.12;
constexpr double rivalShare = 0.2;
constexpr double switchDrift = 0.1;
constexpr double switchBound = 40.0;
// The tempo path reads a window whose middle lies half a window back, so it lags a glide by that
// much, several per cent: every beat of a slowing waltz came 60 to 90 ms early. Where the path
// has moved by less than this (log: a glide, not a jump) over the last half window, the comb's
// periods are centred where that motion has taken the tempo by now.
constexpr double glideReach = 0.1;
// The path follows a glide a state of its grid (1.5 %) or two at a time; a step further than this
// (log) is a jump, and the motion before it tells nothing of a glide.
constexpr double glideStepLimit = 0.035;
// The tempo path moves to a new tempo only when the window is full of it. Two other tempi are
// kept as hypotheses: the one the last window alone hears best, and the one its last two seconds
// alone hear best (after an abrupt change they hear the new tempo a second or two before the
// whole window does, and more often wrongly). Each has its own comb; the better of the two is
// taken once the log of how many times its evidence exceeds the shown tempo's, less a drift,
// summed frame by frame (never below 0), passes a bound: one 30 % better within a third of a
// second, one 15 % better within about a second, one less than 10 % better never, so that a new
// tempo is followed within two bars and a bar that happens to fit another tempo moves nothing.
// A tempo one state of the grid from the shown one is the same tempo; one two states away is
// already a hypothesis of its own: the shown comb reaches it only with its stray's cost, so a
// rubato or an accelerando over a bar or two is followed by switching to its neighbours.
constexpr double recentTempoSeconds = 2.0;
constexpr double sameTempo = 0.02;  // log
constexpr double tempoSwitchDrift = 0.1;
constexpr double tempoSwitchBound = 4.0;
// The beat's octave is judged again, as the whole-song tracker judges it (beat_octave.h), from the
// onsets at the last few seconds' beats, at every step of the tempo. One bar more or less in the
// history can tip a judgement either way, so an octave is taken only once three quarters of the
// judgements of the last four seconds ask for it. Until the first beat is shown, a new octave
// costs nothing: it is judged from the first few beats on and taken once three quarters of the
// judgements so far ask for it, and the first beat waits for a judgement, so that a slow ballad
// whose eighths the tempo first hears is shown at its quarter from the start rather than at twice
// its tempo for its first four seconds.
constexpr double octaveVoteSeconds = 4.0;
constexpr double octaveMajority = 0.75;
constexpr size_t octaveLeastBeats = 4;
// The beats judged are drawn to the strongest onset within this share of a period of where the
// beat's grid puts them, as the whole-song tracker's beats sit on the onsets: a period 1 % off
// puts the grid's oldest beats of eight seconds a quarter of a beat off at a fast tempo.
constexpr double octaveBeatReach = 0.06;
constexpr double octaveBaseMoved = 0.2;  // log: a new level (2/3, 3/2) or another tempo
// Eight seconds of beats can tip either way where the accents are weak (a drumless piece, a slow
// ballad's even eighths, a noisy copy). Once beats are shown, the beats of the tempo model's level
// are kept as they pass, snapped to their onsets, with the onsets under them, and the octave is
// judged from all of them, as the whole-song tracker judges a song's: the judgement gains weight
// as the beats accumulate, and the division check that a slow piece's even eighths need (40
// beats) is reached. The same majority over the last four seconds of judgements moves the octave.
constexpr double heardSeconds = 64.0;
// Instruments take a few ms to sound fully after they start, the onsets peak then: the beats are
// put that much earlier (measured on rendered music with exact beats: bench/beat_eval).
constexpr double instrumentAttack = 0.010;
// Locking on: the tempo is clear and the comb collects clearly more than an even spread would.
// Once locked, less holds the beat: a quiet bar or a break should not lose it.
constexpr double leastClarity = 0.2, holdingClarity = 0.1;
constexpr double leastEvidence = 1.4, holdingEvidence = 1.1;

float decibels(double energy) { return energy > 1e-10 ? static_cast<float>(10.0 * std::log10(energy)) : -100.0f; }

// The frame of the strongest onset within `reach` of `frame` (both indices into `values`), as a
// judged beat is drawn to where it sounded rather than where the beat's grid puts it.
long strongestNear(const std::deque<float>& values, long frame, long reach) {
  const auto frames = static_cast<long>(values.size());
  long best = std::clamp(frame, 0L, frames - 1);
  for (long f = std::max(0L, frame - reach); f <= std::min(frames - 1, frame + reach); ++f)
    if (values[f] > values[best]) best = f;
  return best;
}

}  // namespace

struct OnlineBeatTracker::State {
  explicit State(double sampleRate)
      : onset(sampleRate),
        levels(sampleRate),
        hopSeconds(onset.hopSamples() / sampleRate),
        frameLag(0.5 * onset.frameSamples() / sampleRate),
        grid(tempoGrid(1.0 / hopSeconds)),
        historyFrames(static_cast<size_t>(historySeconds / hopSeconds)),
        tempoWindowFrames(static_cast<size_t>(tempoWindowSeconds / hopSeconds)),
        tempoStepFrames(std::max<size_t>(1, static_cast<size_t>(tempoStepSeconds / hopSeconds))),
        normalisingFrames(normalisingSeconds / hopSeconds),
        glideSteps(static_cast<size_t>(std::lround(0.5 * tempoWindowSeconds / (tempoStepFrames * hopSeconds)))) {
    double weight = 1;
    for (double& w : combWeights) w = weight, weight *= combDecay;
    for (double w : combWeights) combWeightSum += w;
  }

  void addOnsetFrame(const OnsetEnvelope::FrameRise& rise);
  void stepTempo();
  void followPhase();
  void judgeOctave();
  void keepHeardBeats(double base, long reach);
  // The smoothed strength at a fractional absolute frame; 0 outside the history.
  double strengthAt(double frame) const;
  double lowAt(double frame) const;

  OnsetEnvelope onset;
  BandLevels levels;
  double hopSeconds;
  double frameLag;  // a frame's onset peaks when the sound has filled half of it
  TempoGrid grid;
  size_t historyFrames, tempoWindowFrames, tempoStepFrames;
  double normalisingFrames;
  std::array<double, combBeats> combWeights{};  // the comb's beats, the newest first
  double combWeightSum = 0;

  std::array<double, 3> viewMean{};
  double levelMean = 0;
  double lowMean = 0;
  double meanCount = 0;
  std::deque<float> strength;  // the newest frames' strength; the first is absolute frame firstFrame
  std::vector<double> smoothed;  // the same a little smoothed, laid out for the phase search
  std::deque<float> low;       // the low bands' rise, likewise
  std::deque<bool> silentFrame;  // likewise, whether the music paused
  size_t silentFrames = 0;       // how many of those were
  size_t firstFrame = 0;
  size_t framesSeen = 0;
  std::deque<BandFrame> bands;  // likewise, band levels
  size_t firstBand = 0;

  double silentFor = 0;  // seconds of silence up to now
  std::vector<double> tempoScore;  // the forward Viterbi score of each period
  size_t tempoState = 0;
  size_t windowState = 0;  // the tempo the last window alone hears best
  size_t recentState = 0;  // the tempo the last two seconds alone hear best
  std::deque<double> pathPeriods;  // the tempo path's period at its last steps, the newest last
  size_t glideSteps;               // how many steps half a tempo window is
  std::array<double, 3> levelScore{};  // the beat level path's score of each of beatLevels
  size_t level = 0;
  double clarity = 0;
  size_t framesToTempo = 0;
  double octave = 1;               // the beat shown is this many times the tempo model's period
  std::deque<double> octaveVotes;  // what the last judgements asked for, the newest last
  std::deque<float> heardStrength, heardLow;  // the onsets of the last heardSeconds, from heardFirst
  size_t heardFirst = 0;
  struct HeardBeat {
    double frame, base;  // absolute; the tempo model's period then
  };
  std::deque<HeardBeat> heardBeats;  // the tempo model's beats kept as they passed
  double octaveBase = 0;           // the period (frames) they judged

  bool havePhase = false;
  double lastBeatFrame = 0, periodFrames = 0;  // the phase shown: absolute, fractional
  double rivalLead = 0;  // the summed log evidence of the best other phase over the shown one
  double tempoLead = 0;  // likewise, of the best other tempo over the shown one
  double evidence = 0;
  bool locked = false;  // beats are shown
  bool shownAny = false;  // since the start
  LiveBeatEstimate estimate;
};

void OnlineBeatTracker::State::addOnsetFrame(const OnsetEnvelope::FrameRise& rise) {
  const bool silent = silentFor > 0;
  if (!silent) meanCount = std::min(meanCount + 1, normalisingFrames);
  double value = 0;
  for (size_t v = 0; v < rise.views.size(); ++v) {
    if (!silent) viewMean[v] += (rise.views[v] - viewMean[v]) / meanCount;
    if (viewMean[v] > 0) value += OnsetEnvelope::viewWeights[v] * rise.views[v] / viewMean[v];
  }
  if (!silent) levelMean += (rise.level - levelMean) / meanCount;
  if (OnsetEnvelope::startsNothing(viewMean[0], levelMean)) value = 0;
  if (!silent) lowMean += (rise.low - lowMean) / meanCount;
  strength.push_back(static_cast<float>(value));
  low.push_back(lowMean > 0 ? static_cast<float>(rise.low / lowMean) : 0.0f);
  heardStrength.push_back(strength.back());
  heardLow.push_back(low.back());
  if (heardStrength.size() > static_cast<size_t>(heardSeconds / hopSeconds)) {
    heardStrength.pop_front();
    heardLow.pop_front();
    ++heardFirst;
  }
  // Quiet between two hits is not a pause.
  const bool pause = silentFor >= pauseSeconds;
  silentFrame.push_back(pause);
  silentFrames += pause;
  ++framesSeen;
  // Before any tempo is heard, a pause begins the history again: the music starts with its first
  // sound, however long the silence before it, and the tempo is first read two seconds on.
  const size_t keep = tempoScore.empty() && pause ? 0 : historyFrames;
  while (strength.size() > keep) {
    strength.pop_front();
    low.pop_front();
    silentFrames -= silentFrame.front();
    silentFrame.pop_front();
    ++firstFrame;
  }
  if (framesToTempo > 0) --framesToTempo;
  // A window that is mostly silence tells nothing of the tempo: the tempo and its clarity from
  // before a pause hold until the music has filled most of the window again.
  const bool mostlyMusic = silentFrames * 4 < strength.size();
  if (framesToTempo == 0 && mostlyMusic && strength.size() * hopSeconds >= 2.0) {
    stepTempo();
    framesToTempo = tempoStepFrames;
    const double path = grid.periodFrames[tempoState];
    if (!pathPeriods.empty() && std::abs(std::log(path / pathPeriods.back())) > glideStepLimit) pathPeriods.clear();
    pathPeriods.push_back(path);
    if (pathPeriods.size() > glideSteps + 1) pathPeriods.pop_front();
  }
  if (!tempoScore.empty()) followPhase();
  if (framesToTempo == tempoStepFrames && havePhase) judgeOctave();
  // Decided frame by frame, so that the blocks the samples come in change nothing.
  const bool holds = locked ? clarity >= holdingClarity && evidence >= holdingEvidence
                            : clarity >= leastClarity && evidence >= leastEvidence && !octaveVotes.empty();
  locked = havePhase && silentFor < silenceToUnlock && holds;
  shownAny = shownAny || locked;
}

void OnlineBeatTracker::State::stepTempo() {
  const size_t length = std::min(strength.size(), tempoWindowFrames);
  const std::vector<float> window(strength.end() - static_cast<std::ptrdiff_t>(length), strength.end());
  const WindowSalience salience = windowSalience(window, grid);
  clarity = salience.clarity;
  if (tempoScore.empty()) tempoScore = salience.logSalience;
  else stepTempoPath(tempoScore, salience.logSalience, {});
  // Only differences count: keep the scores near 0 however long it runs.
  const double top = *std::max_element(tempoScore.begin(), tempoScore.end());
  for (double& s : tempoScore) s -= top;
  tempoState = static_cast<size_t>(std::max_element(tempoScore.begin(), tempoScore.end()) - tempoScore.begin());
  auto bestState = [](const std::vector<double>& logSalience) {
    return static_cast<size_t>(std::max_element(logSalience.begin(), logSalience.end()) - logSalience.begin());
  };
  windowState = bestState(salience.logSalience);
  const size_t recentLength = std::min(length, static_cast<size_t>(recentTempoSeconds / hopSeconds));
  const std::span<const float> recent(window.end() - static_cast<std::ptrdiff_t>(recentLength), window.end());
  recentState = bestState(windowSalience(recent, grid).logSalience);
  // The beat level along the tempo path, as the whole-song tracker reads it, window by window;
  // only from a window that holds the slowest level's bar, where every level is heard alike.
  const double slowest = *std::max_element(beatLevels.begin(), beatLevels.end()) * grid.periodFrames[tempoState];
  if (slowest * 4 + 1 < static_cast<double>(salience.acf.size())) {
    std::array<int, 3> from{};
    stepLevelPath(levelScore, salience.acf, grid.periodFrames[tempoState], from);
    const double topLevel = *std::max_element(levelScore.begin(), levelScore.end());
    for (double& s : levelScore) s -= topLevel;
    level = static_cast<size_t>(std::max_element(levelScore.begin(), levelScore.end()) - levelScore.begin());
  }
}

double OnlineBeatTracker::State::strengthAt(double frame) const {
  const double x = frame - static_cast<double>(firstFrame);
  if (x < 1 || x + 2 >= static_cast<double>(smoothed.size())) return 0;
  const auto i = static_cast<size_t>(x);
  const double f = x - static_cast<double>(i);
  return (1 - f) * smoothed[i] + f * smoothed[i + 1];
}

double OnlineBeatTracker::State::lowAt(double frame) const {
  const double x = std::round(frame - static_cast<double>(firstFrame));
  if (x < 1 || x + 1 >= static_cast<double>(low.size())) return 0;
  const auto i = static_cast<size_t>(x);
  return low[i - 1] + low[i] + low[i + 1];
}

void OnlineBeatTracker::State::followPhase() {
  smoothed.assign(strength.size(), 0.0);
  for (size_t k = 1; k + 1 < strength.size(); ++k)
    smoothed[k] = 0.25 * strength[k - 1] + 0.5 * strength[k] + 0.25 * strength[k + 1];
  const auto newest = static_cast<double>(framesSeen - 1);
  // The hypotheses: the latest beat half a frame apart over one period back from now, each with
  // the period near the tempo its beats fit best.
  struct Hypothesis {
    double evidence = -1, beat = 0, period = 0, comb = 0;
  };
  auto bank = [&](double centre) {
    std::vector<Hypothesis> phases(static_cast<size_t>(std::ceil(2 * centre)));
    for (int step = -periodSteps; step <= periodSteps; ++step) {
      const double period = centre * (1 + step * periodStep);
      const double stray = step * periodStep / periodSpread;
      const double prior = std::exp(-0.5 * stray * stray);
      for (size_t i = 0; i < phases.size(); ++i) {
        const double beat = newest - 0.5 * static_cast<double>(i);
        double comb = 0, swingComb = 0, bassComb = 0;
        for (int k = 0; k < combBeats; ++k) {
          const double at = beat - k * period;
          comb += combWeights[k] * strengthAt(at);
          bassComb += combWeights[k] * lowAt(at) / 3;
          if (k > 0) swingComb += combWeights[k] * (strengthAt(at + 2 * period / 3) - strengthAt(at + period / 3));
        }
        const double evidence = prior * (comb + swingWeight * swingComb + bassWeight * bassComb);
        if (evidence > phases[i].evidence) phases[i] = {evidence, beat, period, comb};
      }
    }
    return phases;
  };
  auto best = [](const std::vector<Hypothesis>& phases) {
    return *std::max_element(phases.begin(), phases.end(),
                             [](const Hypothesis& a, const Hypothesis& b) { return a.evidence < b.evidence; });
  };
  const double levelFactor = octave * beatLevels[level];
  const double pathPeriod = levelFactor * grid.periodFrames[tempoState];
  double centre = pathPeriod;
  if (pathPeriods.size() > glideSteps) {
    const double moved = std::log(pathPeriods.back() / pathPeriods.front());
    if (std::abs(moved) < glideReach) centre *= std::exp(moved);
  }
  std::vector<Hypothesis> phases = bank(centre);
  // The other tempi heard: the better of them against the shown one.
  const double shownEvidence = best(phases).evidence;
  double lead = 0;
  size_t leader = tempoState;
  std::vector<Hypothesis> leading;
  for (size_t candidate : {windowState, recentState}) {
    if (candidate == leader || std::abs(std::log(grid.periodFrames[candidate] / grid.periodFrames[tempoState])) <= sameTempo)
      continue;
    std::vector<Hypothesis> heard = bank(levelFactor * grid.periodFrames[candidate]);
    const double ratio = shownEvidence > 0 ? best(heard).evidence / shownEvidence : 0;
    if (ratio > lead) lead = ratio, leader = candidate, leading.swap(heard);
  }
  tempoLead = leader == tempoState ? 0 : std::max(0.0, tempoLead + std::log(lead) - tempoSwitchDrift);
  if (tempoLead >= tempoSwitchBound) {
    phases.swap(leading);
    tempoState = leader;
    tempoScore[leader] = 0;  // the best path now
    havePhase = false;       // a new tempo: its phase is chosen afresh
    tempoLead = 0;
    pathPeriods.clear();  // a jump, not a glide
  }
  // Until beats are shown, the best phase is taken afresh each frame.
  Hypothesis shown = best(phases);
  if (!locked) rivalLead = 0;
  if (havePhase && locked) {
    // The phase shown, followed to its peak near where its beats were heading (or kept there
    // where it has none), against the best of the others.
    const size_t n = phases.size();
    const double heading = lastBeatFrame + std::floor((newest - lastBeatFrame) / periodFrames) * periodFrames;
    const auto headingIndex = std::min(n - 1, static_cast<size_t>(std::lround(2 * (newest - heading))));
    Hypothesis followed, rival;
    for (size_t i = 0; i < n; ++i) {
      const Hypothesis& h = phases[i];
      const double off = std::abs(std::remainder(h.beat - lastBeatFrame, periodFrames)) / periodFrames;
      const bool peak = h.evidence >= phases[(i + n - 1) % n].evidence && h.evidence >= phases[(i + 1) % n].evidence;
      if (off <= followShare && peak && h.evidence > followed.evidence) followed = h;
      if (off > rivalShare && h.evidence > rival.evidence) rival = h;
    }
    if (followed.evidence < 0) followed = phases[headingIndex];
    const double ratio = rival.evidence > 0 && followed.evidence > 0 ? rival.evidence / followed.evidence : 1;
    rivalLead = std::max(0.0, rivalLead + std::log(ratio) - switchDrift);
    shown = followed;
    if (rivalLead >= switchBound) {
      shown = rival;
      rivalLead = 0;
    }
  }
  double mean = 0;
  const size_t span = std::min(strength.size(), static_cast<size_t>(shown.period * combBeats));
  for (size_t i = strength.size() - span; i < strength.size(); ++i) mean += strength[i];
  mean /= std::max<size_t>(1, span);
  evidence = mean > 0 ? shown.comb / (combWeightSum * mean) : 0;
  havePhase = true;
  lastBeatFrame = shown.beat;
  periodFrames = shown.period;
}

void OnlineBeatTracker::State::keepHeardBeats(double base, long reach) {
  // The tempo model's beats, a period apart, on the grid of the phase shown (or of every beat
  // shown, where the shown ones are twice as fast), so that a change of phase carries the kept
  // beats with it.
  const double step = std::min(periodFrames, base);
  const auto newest = static_cast<double>(framesSeen - 1);
  // Beats of another tempo tell nothing of this one's octave: along a glide the oldest go, as far
  // as a judgement's tempo may move before its votes are dropped.
  while (!heardBeats.empty() && (heardBeats.front().frame < static_cast<double>(heardFirst) + 1 ||
                                 std::abs(std::log(heardBeats.front().base / base)) > octaveBaseMoved))
    heardBeats.pop_front();
  double last = heardBeats.empty() ? lastBeatFrame - base : heardBeats.back().frame;
  for (;;) {
    double next = lastBeatFrame + std::round((last + base - lastBeatFrame) / step) * step;
    while (next - last < 0.75 * base) next += step;
    if (next + static_cast<double>(reach) + 1 > newest) break;
    const long beat = strongestNear(heardStrength, std::lround(next - static_cast<double>(heardFirst)), reach);
    last = static_cast<double>(heardFirst) + static_cast<double>(beat);
    heardBeats.push_back({last, base});
  }
}

void OnlineBeatTracker::State::judgeOctave() {
  // The tempo model's own period, from the phase shown.
  const double base = periodFrames / octave;
  // Judgements of another beat level or tempo tell nothing of this one's octave.
  if (std::abs(std::log(base / octaveBase)) > octaveBaseMoved) {
    octaveVotes.clear();
    heardBeats.clear();
    if (octave != 1) octave = 1, havePhase = false;
  }
  octaveBase = base;
  const auto reach = static_cast<long>(std::lround(octaveBeatReach * base));
  // The beats kept start when the first beat is shown (before, the phase is taken afresh each
  // frame) and again at a new tempo, and speak once they reach further back than the history.
  if (shownAny) keepHeardBeats(base, reach);
  if (heardBeats.size() > 1 && heardBeats.back().frame - heardBeats.front().frame >= static_cast<double>(historyFrames)) {
    const std::vector<float> heard(heardStrength.begin(), heardStrength.end()), heardLows(heardLow.begin(), heardLow.end());
    std::vector<int> kept;
    for (const HeardBeat& b : heardBeats) kept.push_back(static_cast<int>(std::lround(b.frame - static_cast<double>(heardFirst))));
    octaveVotes.push_back(octaveFactor(heard, heardLows, kept, hopSeconds, octaveLeastBeats));
  } else {
    // The beats of the tempo model's own level through the history, back from the phase shown.
    std::vector<int> beats;
    for (double at = lastBeatFrame - static_cast<double>(firstFrame); at >= 1; at -= base) {
      const long grid = std::lround(at);
      const long beat = strongestNear(strength, grid, reach);
      beats.push_back(static_cast<int>(beat));
      at += static_cast<double>(beat - grid);  // the next beat back from where this one sounded
    }
    std::reverse(beats.begin(), beats.end());
    const std::vector<float> onsets(strength.begin(), strength.end()), lows(low.begin(), low.end());
    octaveVotes.push_back(octaveFactor(onsets, lows, beats, hopSeconds, octaveLeastBeats));
  }
  const auto votes = static_cast<size_t>(std::lround(octaveVoteSeconds / (tempoStepFrames * hopSeconds)));
  if (octaveVotes.size() > votes) octaveVotes.pop_front();
  const auto judged = static_cast<double>(shownAny ? votes : octaveVotes.size());
  for (double asked : {0.5, 1.0, 2.0}) {
    const auto count = static_cast<double>(std::count(octaveVotes.begin(), octaveVotes.end(), asked));
    if (asked != octave && count >= octaveMajority * judged) {
      octave = asked;
      havePhase = false;  // the phase of the new beat is chosen afresh
    }
  }
}

OnlineBeatTracker::OnlineBeatTracker(double sampleRate) : state_(std::make_unique<State>(sampleRate)) {}
OnlineBeatTracker::~OnlineBeatTracker() = default;

void OnlineBeatTracker::push(std::span<const float> samples) {
  State& s = *state_;
  // Block by block, so that the silence measure is current for every onset frame.
  const size_t block = s.onset.hopSamples();
  while (!samples.empty()) {
    const auto part = samples.first(std::min(block, samples.size()));
    samples = samples.subspan(part.size());
    s.levels.add(part);
    for (const BandFrame& frame : s.levels.takeFrames()) {
      s.bands.push_back(frame);
      if (s.bands.size() > static_cast<size_t>(historySeconds / s.levels.frameSeconds())) {
        s.bands.pop_front();
        ++s.firstBand;
      }
      if (decibels(frame.total()) < silenceGateDb) s.silentFor += s.levels.frameSeconds();
      else s.silentFor = 0;
    }
    s.onset.push(part);
    for (const auto& rise : s.onset.takeFrames()) s.addOnsetFrame(rise);
  }
  LiveBeatEstimate& e = s.estimate;
  if (s.havePhase) {
    e.lastBeat = s.lastBeatFrame * s.hopSeconds + s.frameLag - instrumentAttack;
    e.period = s.periodFrames * s.hopSeconds;
  }
  e.locked = s.locked && s.silentFor < silenceToUnlock;
  e.hearing = s.silentFor < pauseSeconds;
}

LiveBeatEstimate OnlineBeatTracker::estimate() const { return state_->estimate; }

BeatFeatures OnlineBeatTracker::featuresBetween(double from, double to) const {
  const State& s = *state_;
  const double bandSeconds = s.levels.frameSeconds();
  const double bandsStart = static_cast<double>(s.firstBand) * bandSeconds;
  const std::vector<BandFrame> bands(s.bands.begin(), s.bands.end());
  // Attacks over the history; their times on the same clock as the bands'.
  const std::vector<float> strength(s.strength.begin(), s.strength.end());
  std::vector<double> attackTimes;
  const auto minGap = static_cast<size_t>(std::ceil(0.05 / s.hopSeconds));
  for (size_t frame : findAttacks(strength, minGap))
    attackTimes.push_back(static_cast<double>(s.firstFrame + frame) * s.hopSeconds + s.frameLag - bandsStart);
  const BeatSpan span{from - bandsStart, to - bandsStart};
  return describeBeats({&span, 1}, bands, bandSeconds, attackTimes).front();
}
