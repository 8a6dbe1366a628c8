#include "analysis/beat_tracker.h"

#include <algorithm>
#include <cmath>

#include "analysis/beat_octave.h"
#include "analysis/beat_phase.h"
#include "analysis/beat_track.h"
#include "analysis/level_change.h"
#include "analysis/onset_envelope.h"
#include "analysis/tempo_curve.h"

namespace {

// Below this the onsets repeat no better than noise does (white noise reaches about 0.1): the
// beats would be a guess.
constexpr double leastClarity = 0.2;
constexpr double fallbackBpm = 120.0;

// Beats every period from the start, and at least one, at the period, even when the music is
// shorter: a schedule needs a record.
std::vector<double> steadyGrid(double period, double duration) {
  std::vector<double> beats;
  for (int k = 1; k == 1 || k * period <= duration + 1e-9; ++k) beats.push_back(k * period);
  return beats;
}

// The tempo curve as points where it moves by more than one percent from the last point.
std::vector<TempoPoint> tempoPoints(const std::vector<double>& periodFrames, double hop) {
  std::vector<TempoPoint> points;
  for (size_t t = 0; t < periodFrames.size(); ++t) {
    const double bpm = 60.0 / (periodFrames[t] * hop);
    if (points.empty() || std::abs(bpm / points.back().bpm - 1) > 0.01)
      points.push_back({t * hop, bpm});
  }
  return points;
}

}  // namespace

struct BeatTracker::State {
  explicit State(double sampleRate) : onset(sampleRate) {}
  OnsetEnvelope onset;
};

BeatTracker::BeatTracker(double sampleRate) : state_(std::make_unique<State>(sampleRate)) {}
BeatTracker::~BeatTracker() = default;

void BeatTracker::push(std::span<const float> samples) { state_->onset.push(samples); }

BeatAnalysis BeatTracker::finish() {
  const OnsetEnvelope& onset = state_->onset;
  BeatAnalysis result;
  result.onsetStrength = onset.strength();
  result.onsetHop = onset.hopSamples() / onset.sampleRate();
  result.duration = onset.samplesPushed() / onset.sampleRate();
  if (result.duration <= 0) return result;

  TempoCurve curve = estimateTempo(result.onsetStrength, 1.0 / result.onsetHop);
  std::vector<int> frames;
  if (curve.clarity >= leastClarity) {
    const std::vector<float> low = onset.lowStrength();
    frames = placeBeats(result.onsetStrength, low, curve.periodFrames);
    // Each stretch between two jumps of the tempo is a section of its own, heard at its own level:
    // a song may go from a slow beat to one twice as fast, and one factor for all would halve it.
    // Each stretch's octave is judged again at its new level, so that beats placed two octaves off
    // (a jig's sixteenths) come down in two steps; a step never goes back.
    std::vector<size_t> bounds{0};
    bounds.insert(bounds.end(), curve.jumpFrames.begin(), curve.jumpFrames.end());
    bounds.push_back(curve.periodFrames.size());
    const auto beatsIn = [&](size_t k) {
      const auto first = std::lower_bound(frames.begin(), frames.end(), static_cast<int>(bounds[k]));
      return std::vector<int>(first, std::lower_bound(first, frames.end(), static_cast<int>(bounds[k + 1])));
    };
    std::vector<double> lastFactor(bounds.size() - 1, 1.0);
    for (int step = 0; step < 2; ++step) {
      bool moved = false;
      for (size_t k = 0; k + 1 < bounds.size(); ++k) {
        const double factor = octaveFactor(result.onsetStrength, low, beatsIn(k), result.onsetHop);
        if (factor == 1 || factor * lastFactor[k] == 1) continue;
        lastFactor[k] = factor;
        for (size_t t = bounds[k]; t < bounds[k + 1]; ++t) curve.periodFrames[t] *= factor;
        moved = true;
      }
      if (!moved) break;
      frames = placeBeats(result.onsetStrength, low, curve.periodFrames);
    }
    // A stretch may still change its level where the path saw no jump: each side then keeps the
    // octave its own bars ask for.
    bool split = false;
    for (size_t k = 0; k + 1 < bounds.size(); ++k) {
      const std::vector<int> beats = beatsIn(k);
      const auto change = levelChange(result.onsetStrength, low, beats, result.onsetHop);
      if (!change) continue;
      const auto at = static_cast<size_t>(beats[change->beat]);
      for (size_t t = bounds[k]; t < bounds[k + 1]; ++t) curve.periodFrames[t] *= t < at ? change->before : change->after;
      split = true;
    }
    if (split) frames = placeBeats(result.onsetStrength, low, curve.periodFrames);
    frames = beatsKeepingTheSongsPattern(result.onsetStrength, curve.periodFrames, std::move(frames));
    frames = beatsOnTheBarsChanges(onset.soundChange(), low, std::move(frames));
  }
  // A frame's onset is strongest when the sound has filled about half of it.
  const double frameLag = 0.5 * onset.frameSamples() / onset.sampleRate();
  for (int f : frames) {
    const double time = f * result.onsetHop + frameLag;
    if (time > 0 && (result.beats.empty() || time > result.beats.back())) result.beats.push_back(time);
  }
  if (result.beats.size() < 2) {
    result.steadyFallback = true;
    const double bpm = curve.clarity >= leastClarity && !curve.periodFrames.empty()
                           ? 60.0 / (curve.periodFrames[curve.periodFrames.size() / 2] * result.onsetHop)
                           : fallbackBpm;
    result.beats = steadyGrid(60.0 / bpm, result.duration);
    result.tempo = {{0.0, bpm}};
  } else {
    result.tempo = tempoPoints(curve.periodFrames, result.onsetHop);
  }
  return result;
}

BeatAnalysis trackBeats(std::span<const float> samples, double sampleRate) {
  BeatTracker tracker(sampleRate);
  tracker.push(samples);
  return tracker.finish();
}
