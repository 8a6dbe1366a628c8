#pragma once
// The painting of each live beat, chosen when the beat starts from what the music did up to then
// (nothing ahead is known): the same rules as the schedules made from a whole song, where they can
// be followed without looking ahead. Loudness and density choose the kind and the brush; a change
// of section (the music getting clearly louder or calmer, or its sound changing, for a while)
// starts a new veil with a new look.
#include <cstdint>
#include <memory>

#include "analysis/beat_features.h"

struct LivePainting {
  uint8_t fullVariety = 0;  // 1: a random painting and brush, as in a beat script
  uint8_t painting = 0;     // a painting kind, 0..4
  uint8_t brush = 0;        // a brush, 0..6
  bool newVeil = false;     // the beat starts a new section: the picture starts afresh
  // A crowded beat (a drum fill, a run of fast notes) is painted as two half-beat flashes: the
  // player splits it in two beats of this painting.
  bool halves = false;
};

class LivePaintings {
 public:
  LivePaintings();
  ~LivePaintings();
  LivePaintings(const LivePaintings&) = delete;
  LivePaintings& operator=(const LivePaintings&) = delete;

  // The painting of the next beat, given the features of the beat that just ended (all zero and
  // silent-level loudness for the first beat after a calm stretch: `afterCalm` true).
  LivePainting next(const BeatFeatures& endedBeat, bool afterCalm);

 private:
  struct State;
  std::unique_ptr<State> state_;
};
