#include "platform/frame_pacer.h"

#include "platform/backend.h"
#include "platform/clock.h"

int32_t FramePacer::advance() {
  // Whole milliseconds of frame k since the schedule started: floor(1000 k / rate).
  int64_t before = frame_ * 1000 / rate_;
  ++frame_;
  int64_t after = frame_ * 1000 / rate_;
  int step = static_cast<int>(after - before);
  if (frame_ == rate_) frame_ = 0;  // keeps the counter small; the pattern repeats every rate frames
  target_ = static_cast<int32_t>(static_cast<uint32_t>(target_) + static_cast<uint32_t>(step));
  return target_;
}

void FramePacer::waitForSlot(Backend& backend) {
  int32_t target = advance();
  int32_t now = backend.clock();
  if (elapsedMillis(target, now) > 0) {
    // Late: show at once and count the following slots from now.
    target_ = now;
    frame_ = 0;
    return;
  }
  backend.sleepUntil(target);
}
