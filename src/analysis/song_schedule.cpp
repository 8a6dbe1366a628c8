#include "analysis/song_schedule.h"

#include <algorithm>
#include <cmath>

#include "analysis/attacks.h"
#include "analysis/bars.h"
#include "analysis/beat_features.h"
#include "analysis/painting_choices.h"
#include "analysis/painting_looks.h"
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

// Music before the first beat that lasts longer than this many beats is an intro without a clear
// beat: it gets calm beats of its own rather than one long beat, which would paint a single slow
// stroke for all of it.
constexpr double longestLeadInBeats = 1.5;
// The calm beats' look changes every this many beats.
constexpr size_t calmBeatsPerLook = 4;

// The intro from 0 to `leadIn` seconds as calm beats about `period` long, ending exactly where
// the first beat starts; the first starts a section.
BeatSchedule calmIntro(double leadIn, double period) {
  const looks::Choices calm = looks::choicesFor(Intensity::calm);
  const auto count = static_cast<size_t>(std::max(1.0, std::round(leadIn / period)));
  BeatSchedule intro;
  int64_t previous = 0;
  for (size_t k = 0; k < count; ++k) {
    const int64_t end = std::llround(leadIn * 1000.0 * static_cast<double>(k + 1) / static_cast<double>(count));
    const size_t look = k / calmBeatsPerLook;
    const uint8_t kind = calm.kinds[0][look % 2];
    const uint8_t brush = calm.brushes[0][look % calm.brushes[0].size()];
    intro.push_back({k == 0 ? sectionStartMark : uint8_t{0}, static_cast<int32_t>(end - previous), kind, brush});
    previous = end;
  }
  return intro;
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
  const double leadIn = analysis.beats.front();
  const double period = std::clamp(spans.front().end - spans.front().start, 0.3, 1.2);
  if (leadIn <= longestLeadInBeats * period) return choosePaintings(leadIn, spans, features, bars, sections);
  // The first beat then starts the first section on a veil of its own.
  BeatSchedule schedule = calmIntro(leadIn, period);
  const BeatSchedule rest = choosePaintings(0, spans, features, bars, sections);
  schedule.insert(schedule.end(), rest.begin(), rest.end());
  return schedule;
}
