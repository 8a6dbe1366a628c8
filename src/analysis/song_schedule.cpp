#include "analysis/song_schedule.h"

#include <algorithm>
#include <cmath>

#include "analysis/attacks.h"
#include "analysis/bars.h"
#include "analysis/beat_features.h"
#include "analysis/painting_choices.h"
#include "analysis/sections.h"

namespace {
// Beat j spans from its time to the next beat. Where the tracker's beats stop before the music
// does (a quiet ending), the last beat period goes on steadily to the end, so that every part of
// the song is painted; the last beat ends with the music, but lasts no longer than a beat (the
// music may ring out for a while).
std::vector<BeatSpan> beatSpans(const BeatAnalysis& analysis) {
  std::vector<double> beats = analysis.beats;
  const double period = beats.size() >= 2 ? beats.back() - beats[beats.size() - 2] : 0.5;
  while (period > 0 && beats.back() + 2 * period <= analysis.duration) beats.push_back(beats.back() + period);

  std::vector<BeatSpan> spans;
  for (size_t j = 0; j + 1 < beats.size(); ++j) spans.push_back({beats[j], beats[j + 1]});
  const double last = beats.back();
  const double end = analysis.duration > last ? std::min(analysis.duration, last + period) : last + period;
  spans.push_back({last, end});
  return spans;
}

std::vector<double> attackTimes(const BeatAnalysis& analysis) {
  // Two attacks closer than 50 ms are heard as one.
  const auto minGap = static_cast<size_t>(std::max(1.0, std::ceil(0.05 / analysis.onsetHop)));
  std::vector<double> times;
  if (analysis.onsetHop <= 0) return times;
  for (size_t frame : findAttacks(analysis.onsetStrength, minGap)) {
    times.push_back(static_cast<double>(frame) * analysis.onsetHop);
  }
  return times;
}
}  // namespace

ScheduleMaker::ScheduleMaker(double sampleRate) : tracker_(sampleRate), levels_(sampleRate) {}

void ScheduleMaker::push(std::span<const float> mono) {
  tracker_.push(mono);
  levels_.add(mono);
}

void ScheduleMaker::pushInterleaved(std::span<const float> samples, size_t channels) {
  if (channels <= 1) return push(samples);
  const size_t frames = samples.size() / channels;
  mono_.resize(frames);
  for (size_t i = 0; i < frames; ++i) {
    float sum = 0;
    for (size_t c = 0; c < channels; ++c) sum += samples[i * channels + c];
    mono_[i] = sum / static_cast<float>(channels);
  }
  push(mono_);
}

BeatSchedule ScheduleMaker::finish() {
  levels_.finish();
  return scheduleFromAnalysis(tracker_.finish(), levels_.frames(), levels_.frameSeconds());
}

BeatSchedule scheduleFromAnalysis(const BeatAnalysis& analysis, std::span<const BandFrame> levels,
                                  double frameSeconds) {
  if (analysis.beats.empty()) return {};
  const std::vector<BeatSpan> spans = beatSpans(analysis);
  const std::vector<double> attacks = attackTimes(analysis);
  const std::vector<BeatFeatures> features = describeBeats(spans, levels, frameSeconds, attacks);
  const std::vector<size_t> bars = barStarts(features.size(), downbeatPhase(features));
  const std::vector<Section> sections = findSections(describeBars(features, bars));
  return choosePaintings(analysis.beats.front(), spans, features, bars, sections);
}
