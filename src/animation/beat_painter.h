#pragma once
// What the beat player has its beats painted by: the animation, or a stand-in with its timing.
#include <cstdint>

#include "platform/outcome.h"
#include "schedule/beat_schedule.h"

class BeatPainter {
 public:
  virtual ~BeatPainter() = default;
  // The picture starts afresh: cleared, with the next fade veil.
  virtual void nextVeil() = 0;
  // The next fade veil over the picture left before (a song that follows another in the window).
  virtual void nextVeilOverPicture() = 0;
  // Animates the beat counted from beatStart (a playback clock time, read once when the beat
  // begins); returns at the first check at which its duration has passed, or at once when that
  // time is already past or the beat has nothing to draw; quit, at once, when the user asked to
  // stop.
  virtual Outcome animateBeat(const BeatRecord& beat, int32_t beatStart) = 0;
};
