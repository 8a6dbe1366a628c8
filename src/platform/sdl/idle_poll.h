#pragma once
// Tells when the program polls for input and does nothing else (the recorder's loops wait for
// a key that way), so that the backend can wait for the next event instead of spinning a core.
// Waiting wakes at once on input, so a key's time is read as early as by spinning. Frame loops
// present or sleep every few polls, and a program that reads the clock is timing something
// (beats that are already over, skipped one after another to catch up): neither gets here.
class IdlePoll {
 public:
  // Polls in a row that found nothing, with no sleep, frame or event between them.
  static constexpr int emptyPumpsBeforeWaiting = 100;
  // How long one wait lasts at most when nothing comes; the program polls again after it.
  static constexpr int waitMillis = 5;

  // A poll found no event: true once the program has been polling long enough that the next
  // event should be waited for.
  bool foundNothing() {
    if (emptyPumps_ < emptyPumpsBeforeWaiting) ++emptyPumps_;
    return emptyPumps_ >= emptyPumpsBeforeWaiting;
  }
  // An event came, a frame was shown, the program slept or read the clock: it is not idle polling.
  void activity() { emptyPumps_ = 0; }
  bool waiting() const { return emptyPumps_ >= emptyPumpsBeforeWaiting; }

 private:
  int emptyPumps_ = 0;
};
