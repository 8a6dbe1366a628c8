#pragma once
// A song's beat schedule, made from its samples as they stream in: the beats from the tracker,
// the song's shape (bars, sections, loudness, density) from the band levels and the attacks, and
// the paintings chosen from that shape. Deterministic: the same samples give the same schedule.
#include <span>
#include <vector>

#include "analysis/band_levels.h"
#include "analysis/beat_tracker.h"
#include "schedule/beat_schedule.h"

// Goes up whenever the same song would get a different schedule, so that schedules kept from an
// older analysis are made afresh.
constexpr int analyserVersion = 1;

class ScheduleMaker {
 public:
  explicit ScheduleMaker(double sampleRate);
  // The next samples, mono, nominally in [-1, 1].
  void push(std::span<const float> mono);
  // The next frames of interleaved samples, mixed to mono by their mean.
  void pushInterleaved(std::span<const float> samples, size_t channels);
  // The schedule of everything pushed; nothing may be pushed afterwards.
  BeatSchedule finish();

 private:
  BeatTracker tracker_;
  BandLevels levels_;
  std::vector<float> mono_;
};

// The schedule for tracked beats and band levels (the second half of ScheduleMaker::finish).
BeatSchedule scheduleFromAnalysis(const BeatAnalysis& beats, std::span<const BandFrame> levels, double frameSeconds);
