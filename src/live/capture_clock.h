#pragma once
// Where captured audio lies on the program's millisecond clock. Each block of captured frames is
// handed over shortly after its last frame was captured, a little later whenever the system was
// busy: the earliest hand-over of the last second tells the true relation best, and following the
// last second only keeps up with a capture clock that runs a little fast or slow.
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
  double clockAt(double seconds) const { return seconds * 1000.0 + offset_; }
  double secondsAt(double unwrapped) const { return (unwrapped - offset_) / 1000.0; }

 private:
  struct Arrival {
    double clock;   // unwrapped ms
    double offset;  // clock minus the captured ms at the block's end
  };
  double rate_;
  std::deque<Arrival> recent_;
  double offset_ = 0;
  int32_t firstClock_ = 0;  // the clock is unwrapped from here, so 2^32 ms pass smoothly
  bool started_ = false;
};
