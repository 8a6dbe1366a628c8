/*
 * Counts frames in whole numbers and hands them out once each, in order, by moving next_ towards
 * total_.
 */
#include "frame_clock.h"

#include <algorithm>

int64_t FrameClock::framesFor(int64_t sampleFrames, int sampleRate, int fps) {
  if (sampleRate <= 0 || sampleFrames <= 0) return 0;
  return (sampleFrames * fps + sampleRate - 1) / sampleRate;
}

int64_t FrameClock::takeFramesBefore(int64_t ms) {
  // ceil(1000 k / fps) < ms exactly when k <= (ms - 1) * fps / 1000.
  int64_t end = ms <= 0 ? 0 : (ms - 1) * fps_ / 1000 + 1;
  end = std::min(end, total_);
  // An earlier `ms` than last time gives a negative difference, so nothing is taken.
  int64_t taken = std::max<int64_t>(end - next_, 0);
  next_ += taken;
  return taken;
}

int64_t FrameClock::takeRest() {
  int64_t taken = total_ - next_;
  next_ = total_;
  return taken;
}
