#pragma once
// Live mode's beats for recorded sound, faster than real time and on a virtual clock: the sound is
// handed over in blocks of 441 frames as the capture device hands them over, when they would
// arrive, and the beats are asked for as the frame loop asks, each a little after its start, as
// frames fall. Gives what live mode shows for that sound, for tests and for measuring the tracker
// on a whole set of songs. A pace under 1 is a capture that delivers slower than the clock runs,
// as SDL's disk driver can; a sound card keeps 1.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "live/live_beats.h"

struct ReplayedBeat {
  double time = 0;  // the beat's start, seconds on the capture timeline
  bool onMusic = false;
  int32_t duration = 0;  // ms
};

class LiveReplay {
 public:
  static constexpr size_t blockFrames = 441;
  static constexpr int32_t firstClock = 1000;

  LiveReplay(LiveBeats& beats, double sampleRate, double pace = 1.0)
      : beats_(beats), rate_(sampleRate), pace_(pace) {}

  // Feeds interleaved signed 16-bit stereo frames after those fed before: every beat whose frame
  // falls before a block arrives is asked for first and handed to `onBeat`.
  void feed(std::span<const int16_t> stereo, const std::function<void(const ReplayedBeat&)>& onBeat);

 private:
  LiveBeats& beats_;
  double rate_, pace_;
  uint64_t fedFrames_ = 0;
  int32_t start_ = firstClock;
  int beatCount_ = 0;
};

std::vector<ReplayedBeat> replayLive(std::span<const int16_t> stereo, double sampleRate);
// Mono samples in [-1, 1], as both channels.
std::vector<ReplayedBeat> replayLive(std::span<const float> mono, double sampleRate);
// The starts of the beats shown on the music.
std::vector<double> beatsOnMusic(const std::vector<ReplayedBeat>& beats);
