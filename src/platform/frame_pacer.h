#pragma once
// presentFrame's pacing in software: each frame's target moves on by 1000 / rate ms in whole
// milliseconds (16, 17, 17 at 60 Hz: exactly 1000 ms per 60 frames). A frame that finds its target
// passed is shown at once and the targets start again from now, with no catching up.
#include <cstdint>

class Backend;

class FramePacer {
 public:
  FramePacer() = default;
  FramePacer(int rate, int32_t now) : rate_(rate > 0 ? rate : 60), target_(now) {}

  // The next frame's target, moving the schedule on by one frame.
  int32_t advance();
  // Sleeps on the backend's clock until the next frame's slot.
  void waitForSlot(Backend& backend);

 private:
  int rate_ = 60;
  int32_t target_ = 0;
  int64_t frame_ = 0;  // frames since the schedule last started
};
