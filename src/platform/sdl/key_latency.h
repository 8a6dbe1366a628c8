#pragma once
// Opt-in measurement (KALVORA_KEY_LATENCY=1): for a typed character, how long after its key
// event the program next reads the clock. The recorder reads the clock as soon as it takes a
// character, so this is the delay a recorded beat's time carries. One line per character on
// stderr: the delay in SDL's milliseconds, and the moment of the clock read in microseconds of
// CLOCK_MONOTONIC, to be matched with the moment an outside tool sent the key.
#include <cstdint>
#include <cstdio>

class KeyLatencyProbe {
 public:
  // Reads KALVORA_KEY_LATENCY once.
  KeyLatencyProbe();
  explicit KeyLatencyProbe(std::FILE* out) : out_(out) {}

  // A character was queued from an event stamped eventTicks.
  void charQueued(int ch, uint32_t eventTicks) {
    if (out_ && !pending_) {
      pending_ = true;
      pendingChar_ = ch;
      pendingTicks_ = eventTicks;
    }
  }
  // The program read the clock (nowTicks): reports the character queued before, if any.
  void clockRead(uint32_t nowTicks) {
    if (pending_) report(nowTicks);
  }

 private:
  void report(uint32_t nowTicks);

  std::FILE* out_ = nullptr;
  bool pending_ = false;
  int pendingChar_ = 0;
  uint32_t pendingTicks_ = 0;
};
