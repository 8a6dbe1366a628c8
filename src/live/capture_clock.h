#pragma once
// Where captured audio lies on the program's millisecond clock. Each block of captured frames is
// handed over shortly after its last frame was captured, a little later whenever the system was
// busy, and the device's clock runs a little faster or slower than the program's (SDL's disk
// driver, which reads a file in place of a device, by several percent). So the relation is a
// line: its slope from the hand-overs of the last ten seconds, its position from the earliest
// hand-over of the last second, which was delayed least.
#include <cstdint>
#include <deque>

class CaptureClock {
 public:
  explicit CaptureClock(double sampleRate) : rate_(sampleRate) {}

  // A block has arrived: `framesBefore` frames were captured before it, `frames` in it, handed
  // over at `clock` ms.
  void blockArrived(uint64_t framesBefore, uint64_t frames, int32_t clock);
  bool known() const { return !recent_.empty(); }
  // Clock readings as ms since the first block arrived, which never wrap.
  double unwrap(int32_t clock) const;
  int32_t wrap(double unwrapped) const;
  // The unwrapped clock time (ms) when audio `seconds` into the capture was captured, and back.
  double clockAt(double seconds) const { return intercept_ + slope_ * seconds * 1000.0; }
  double secondsAt(double unwrapped) const { return (unwrapped - intercept_) / slope_ / 1000.0; }

 private:
  struct Arrival {
    double clock;     // unwrapped ms
    double captured;  // ms of audio captured up to the block's end
  };
  void fitSlope();

  double rate_;
  std::deque<Arrival> recent_;
  double slope_ = 1;  // clock ms per ms of captured audio
  double intercept_ = 0;
  int32_t firstClock_ = 0;  // the clock is unwrapped from here, so 2^32 ms pass smoothly
  bool started_ = false;
};
