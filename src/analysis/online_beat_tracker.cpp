#include "analysis/online_beat_tracker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <vector>

#include "analysis/attacks.h"
#include "analysis/band_levels.h"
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
// The beat's phase is where a comb of this many beats, the older ones counting less, collects the
// most onset strength; the period may stray this far from the tempo estimate to follow a ramp.
constexpr int combBeats = 12;
constexpr double combDecay = 0.85;
constexpr int periodSteps = 4;
constexpr double periodStep = 0.01;
constexpr double periodSpread = 0.03;  // the stray's standard deviation
// A new phase far from where the beats were heading must be this much better to be taken: the
// picture should not jump between the beat and the off-beat on every hit.
constexpr double phaseSpread = 0.1;   // of a period
constexpr double phaseHold = 0.4;
// Swing and the off-beat, as the whole-song tracker checks them (beat_track.cpp): onsets a third
// of a beat after the beats, and few two thirds after, mean the beats sit on swung eighths; the
// low bands' onsets clearly stronger halfway between the beats mean they sit on the off-beats.
constexpr double swungEighthsRatio = 2.0;
constexpr double swingWeight = 0.5;
constexpr double offBeatBassRatio = 1.5;
// Both checks are followed over about this long, and a check's answer changes only when it has
// held for most of that time, so that one bar does not flip the picture onto the off-beat.
constexpr double checkMemorySeconds = 4.0;
constexpr double checkOn = 0.65, checkOff = 0.35;
// How much better the recent beats must fit the tempo the last window hears than the tempo path's
// before the tempo is taken at once.
constexpr double tempoChangeRatio = 1.3;
// How much stronger the onsets halfway between the beats must be to move the grid there.
constexpr double halfwayRatio = 1.1;
// Instruments take a few ms to sound fully after they start, the onsets peak then: the beats are
// put that much earlier (measured on rendered music with exact beats: bench/beat_eval).
constexpr double instrumentAttack = 0.010;
// Locking on: the tempo is clear and the comb collects clearly more than an even spread would.
// Once locked, less holds the beat: a quiet bar or a break should not lose it.
constexpr double leastClarity = 0.2, holdingClarity = 0.1;
constexpr double leastEvidence = 1.4, holdingEvidence = 1.1;

float decibels(double energy) { return energy > 1e-10 ? static_cast<float>(10.0 * std::log10(energy)) : -100.0f; }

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
        normalisingFrames(normalisingSeconds / hopSeconds) {
    double weight = 1;
    for (double& w : combWeights) w = weight, weight *= combDecay;
    for (double w : combWeights) combWeightSum += w;
  }

  void addOnsetFrame(const OnsetEnvelope::FrameRise& rise);
  void stepTempo();
  void followPhase();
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
  double lowMean = 0;
  double meanCount = 0;
  std::deque<float> strength;  // the newest frames' strength; the first is absolute frame firstFrame
  std::vector<double> smoothed;  // the same a little smoothed, laid out for the phase search
  std::deque<float> low;       // the low bands' rise, likewise
  std::deque<bool> silentFrame;  // likewise, whether the music paused
  size_t silentFrames = 0;       // how many of those were
  double swing = 0;            // how often lately the beats sat on swung eighths, 0..1
  bool swung = false;
  double offBeat = 0;          // likewise, how often the bass played halfway between them
  bool shifted = false;        // the beats are moved by half a period onto the bass
  double halfStronger = 0;     // how often lately the onsets were stronger halfway between the beats
  size_t firstFrame = 0;
  size_t framesSeen = 0;
  std::deque<BandFrame> bands;  // likewise, band levels
  size_t firstBand = 0;

  double silentFor = 0;  // seconds of silence up to now
  std::vector<double> tempoScore;  // the forward Viterbi score of each period
  size_t tempoState = 0;
  size_t windowState = 0;  // the tempo the last window alone hears best
  double clarity = 0;
  size_t framesToTempo = 0;

  bool havePhase = false;
  double gridBeatFrame = 0;  // the latest beat of the grid the onsets chose, before the bass check
  double lastBeatFrame = 0, periodFrames = 0;  // absolute, fractional
  double evidence = 0;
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
  if (!silent) lowMean += (rise.low - lowMean) / meanCount;
  strength.push_back(static_cast<float>(value));
  low.push_back(lowMean > 0 ? static_cast<float>(rise.low / lowMean) : 0.0f);
  // Quiet between two hits is not a pause.
  const bool pause = silentFor >= pauseSeconds;
  silentFrame.push_back(pause);
  silentFrames += pause;
  ++framesSeen;
  if (strength.size() > historyFrames) {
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
  }
  if (!tempoScore.empty()) followPhase();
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
  windowState = static_cast<size_t>(std::max_element(salience.logSalience.begin(), salience.logSalience.end()) -
                                    salience.logSalience.begin());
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
  // The best grid near a period by the onsets on the beats alone, and by those with the swung
  // eighths' pattern.
  struct Best {
    double score = -1, beat = 0, period = 0, comb = 0;
  };
  struct Grids {
    Best plain, swung;
  };
  auto search = [&](double centre) {
    Grids best;
    for (int step = -periodSteps; step <= periodSteps; ++step) {
      const double period = centre * (1 + step * periodStep);
      const double stray = step * periodStep / periodSpread;
      const double prior = std::exp(-0.5 * stray * stray);
      for (double phase = 0; phase < period; phase += 0.5) {
        const double beat = newest - phase;
        double comb = 0, swingComb = 0;
        for (int k = 0; k < combBeats; ++k) {
          const double at = beat - k * period;
          comb += combWeights[k] * strengthAt(at);
          if (k > 0) swingComb += combWeights[k] * (strengthAt(at + 2 * period / 3) - strengthAt(at + period / 3));
        }
        double continuity = 1;
        if (havePhase) {
          // How far this beat lies from the nearest beat the last estimate expected.
          const double off = std::remainder(beat - gridBeatFrame, periodFrames) / periodFrames;
          continuity = (1 - phaseHold) + phaseHold * std::exp(-0.5 * (off / phaseSpread) * (off / phaseSpread));
        }
        const double score = comb * prior * continuity;
        if (score > best.plain.score) best.plain = {score, beat, period, comb};
        const double swingScore = (comb + swingWeight * swingComb) * prior * continuity;
        if (swingScore > best.swung.score) best.swung = {swingScore, beat, period, comb};
      }
    }
    return best;
  };
  Grids grids = search(grid.periodFrames[tempoState]);
  // The tempo path moves to a new tempo only when the window is full of it. Where the last window
  // alone hears another tempo and the recent beats fit it clearly better, the tempo changed: it is
  // taken at once.
  if (std::abs(std::log(grid.periodFrames[windowState] / grid.periodFrames[tempoState])) > 0.05) {
    const Grids heard = search(grid.periodFrames[windowState]);
    if (heard.plain.score > tempoChangeRatio * grids.plain.score) {
      grids = heard;
      tempoState = windowState;
      tempoScore[windowState] = 0;  // the best path now
    }
  }
  const Best& plain = grids.plain;
  const Best& swungBest = grids.swung;
  // Do the plain grid's beats sit on swung eighths?
  double third = 0, twoThirds = 0;
  for (int k = 1; k < combBeats; ++k) {
    third += strengthAt(plain.beat - k * plain.period + plain.period / 3);
    twoThirds += strengthAt(plain.beat - k * plain.period + 2 * plain.period / 3);
  }
  // A check's answer, followed over time with hysteresis.
  auto follow = [&](double& share, bool& answer, bool now) {
    share += ((now ? 1.0 : 0.0) - share) * hopSeconds / checkMemorySeconds;
    if (share > checkOn) answer = true;
    if (share < checkOff) answer = false;
  };
  follow(swing, swung, third > swungEighthsRatio * twoThirds);
  const Best& chosen = swung ? swungBest : plain;
  gridBeatFrame = chosen.beat;
  // Holding on to the phase once found can hold on to the off-beat: where the onsets have been
  // stronger halfway between the beats for a while, the grid moves there.
  double combHalfway = 0;
  for (int k = 0; k < combBeats; ++k)
    combHalfway += combWeights[k] * strengthAt(chosen.beat - chosen.period / 2 - k * chosen.period);
  bool moveHalf = false;
  follow(halfStronger, moveHalf, combHalfway > halfwayRatio * chosen.comb);
  if (moveHalf) {
    gridBeatFrame -= chosen.period / 2;
    halfStronger = 0;
  }
  double bestBeat = gridBeatFrame, bestPeriod = chosen.period, bestComb = moveHalf ? combHalfway : chosen.comb;
  // The kick drum and the bass mostly play on the beat.
  double onBeats = 0, halfway = 0;
  for (int k = 1; k < combBeats; ++k) {
    onBeats += lowAt(bestBeat - k * bestPeriod);
    halfway += lowAt(bestBeat - k * bestPeriod + bestPeriod / 2);
  }
  follow(offBeat, shifted, halfway > offBeatBassRatio * onBeats);
  if (shifted) bestBeat += bestBeat + bestPeriod / 2 <= newest ? bestPeriod / 2 : -bestPeriod / 2;
  double mean = 0;
  const size_t span = std::min(strength.size(), static_cast<size_t>(bestPeriod * combBeats));
  for (size_t i = strength.size() - span; i < strength.size(); ++i) mean += strength[i];
  mean /= std::max<size_t>(1, span);
  evidence = mean > 0 ? bestComb / (combWeightSum * mean) : 0;
  havePhase = true;
  lastBeatFrame = bestBeat;
  periodFrames = bestPeriod;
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
  const bool holds = e.locked ? s.clarity >= holdingClarity && s.evidence >= holdingEvidence
                              : s.clarity >= leastClarity && s.evidence >= leastEvidence;
  e.locked = s.havePhase && s.silentFor < silenceToUnlock && holds;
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
