#pragma once
// Beat tracking as the music plays: mono samples go in as they are captured, and at any moment
// the tracker tells where the beat it follows lies and how long it is, so that the next beats can
// be shown when they sound rather than one detection later. Sees nothing ahead; memory stays
// bounded however long it runs. Deterministic: the same samples in any blocks give the same
// estimates at the same sample counts.
#include <cstddef>
#include <memory>
#include <span>

#include "analysis/beat_features.h"

struct LiveBeatEstimate {
  // A beat is being followed. False in silence and where the music has no clear beat.
  bool locked = false;
  // Something sounds: the beat may be found any moment.
  bool hearing = false;
  // The latest beat (seconds of audio pushed since the start): the beats from there on are
  // expected at lastBeat + k * period.
  double lastBeat = 0;
  double period = 0.5;  // seconds
};

class OnlineBeatTracker {
 public:
  explicit OnlineBeatTracker(double sampleRate);
  ~OnlineBeatTracker();
  OnlineBeatTracker(const OnlineBeatTracker&) = delete;
  OnlineBeatTracker& operator=(const OnlineBeatTracker&) = delete;

  void push(std::span<const float> samples);
  LiveBeatEstimate estimate() const;
  // What the music between two moments of the last few seconds sounded like.
  BeatFeatures featuresBetween(double from, double to) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};
