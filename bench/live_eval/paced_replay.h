#pragma once
// Live mode's beats for recorded sound, in-process on a virtual clock, at any pace of capture:
// the capture path's blocks (441 frames, 10 ms) are handed to LiveBeats when they would arrive,
// and the beats are asked for as the frame loop asks, each a little after its start (the same
// schedule as replayLive). A pace under 1 is a capture that delivers slower than the clock runs,
// as SDL's disk driver does when it sleeps a little longer than each buffer lasts; a sound card
// keeps 1. Sound may be fed in several pieces: the clock and the beats go on across them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "audio/decoder.h"
#include "live/live_beats.h"

class PacedReplay {
 public:
  PacedReplay(LiveBeats& beats, double sampleRate, double pace) : beats_(beats), rate_(sampleRate), pace_(pace) {}

  // Feeds interleaved stereo frames after those fed before; `onMusic(seconds)` gets the start of
  // every beat shown on the music, on the capture timeline.
  template <class OnMusic>
  void feed(std::span<const int16_t> stereo, OnMusic&& onMusic) {
    const size_t frames = stereo.size() / 2;
    for (size_t at = 0; at < frames;) {
      const size_t n = std::min(blockFrames, frames - at);
      fedFrames_ += n;
      const auto arrival =
          firstClock + static_cast<int32_t>(std::ceil(static_cast<double>(fedFrames_) * 1000.0 / (rate_ * pace_)));
      // Every beat whose frame falls before this block arrives is asked for first.
      for (int32_t now = start_ + (beatCount_ * 7) % 17; now < arrival; now = start_ + (beatCount_ * 7) % 17) {
        const LiveBeat beat = beats_.beatFrom(start_, now);
        if (beat.onMusic) onMusic(beats_.captureMillisAt(start_) / 1000.0);
        start_ += std::max(beat.duration, 1);
        ++beatCount_;
      }
      beats_.capture(&stereo[2 * at], n, arrival);
      at += n;
    }
  }

  static constexpr size_t blockFrames = 441;
  static constexpr int32_t firstClock = 1000;

 private:
  LiveBeats& beats_;
  double rate_, pace_;
  uint64_t fedFrames_ = 0;
  int32_t start_ = firstClock;
  int beatCount_ = 0;
};

// A whole sound file as interleaved signed 16-bit stereo (a mono file on both channels), as the
// capture path delivers it; empty with the reason on stderr when it cannot be read.
inline std::vector<int16_t> readStereo16(const std::string& path, int& rate) {
  OpenedDecoder opened = openDecoder(path);
  std::vector<int16_t> stereo;
  if (!opened.decoder) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), opened.error.c_str());
    return stereo;
  }
  Decoder& song = *opened.decoder;
  rate = song.rate();
  const int channels = song.channels();
  std::vector<float> block(4096 * static_cast<size_t>(channels));
  for (long n; (n = song.read(block.data(), 4096)) > 0;) {
    for (long i = 0; i < n; ++i) {
      for (int c = 0; c < 2; ++c) {
        const float v = block[static_cast<size_t>(i * channels + (channels == 2 ? c : 0))];
        stereo.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)));
      }
    }
  }
  return stereo;
}
