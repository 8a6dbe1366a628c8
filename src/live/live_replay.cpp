/*
 * Replays a recording through the beat tracker on a virtual clock that advances with the frames
 * fed. For each block, feed() first asks for the beats whose frame falls before the block arrives
 * and only then captures it, so a beat is never chosen from sound that would come later. The mono
 * replayLive() converts and hands over to the stereo one, which collects the beats of a single
 * LiveReplay.
 */
#include "live/live_replay.h"

#include <algorithm>
#include <cmath>

void LiveReplay::feed(std::span<const int16_t> stereo, const std::function<void(const ReplayedBeat&)>& onBeat) {
  const size_t frames = stereo.size() / 2;
  for (size_t at = 0; at < frames;) {
    const size_t n = std::min(blockFrames, frames - at);
    fedFrames_ += n;
    // Taken from the total fed, not added up block by block, so rounding up does not accumulate:
    // at 44100 Hz and pace 1 the first block arrives at 1010, the second at 1020.
    const auto arrival =
        firstClock + static_cast<int32_t>(std::ceil(static_cast<double>(fedFrames_) * 1000.0 / (rate_ * pace_)));
    // The frame that ends a beat falls up to a frame (16 ms) after its end.
    for (int32_t now = start_ + (beatCount_ * 7) % 17; now < arrival; now = start_ + (beatCount_ * 7) % 17) {
      const LiveBeat beat = beats_.beatFrom(start_, now);
      onBeat({beats_.captureMillisAt(start_) / 1000.0, beat.onMusic, beat.duration});
      // At least 1 ms, since a zero duration would keep start_ below arrival and the loop would
      // not end.
      start_ += std::max(beat.duration, 1);
      ++beatCount_;
    }
    beats_.capture(&stereo[2 * at], n, arrival);
    at += n;
  }
}

std::vector<ReplayedBeat> replayLive(std::span<const int16_t> stereo, double sampleRate) {
  LiveBeats beats(0, sampleRate);
  LiveReplay replay(beats, sampleRate);
  std::vector<ReplayedBeat> shown;
  replay.feed(stereo, [&](const ReplayedBeat& beat) { shown.push_back(beat); });
  return shown;
}

std::vector<ReplayedBeat> replayLive(std::span<const float> mono, double sampleRate) {
  std::vector<int16_t> stereo(2 * mono.size());
  for (size_t i = 0; i < mono.size(); ++i)
    stereo[2 * i] = stereo[2 * i + 1] =
        static_cast<int16_t>(std::lround(std::clamp(mono[i], -1.0f, 1.0f) * 32767.0f));
  return replayLive(stereo, sampleRate);
}

std::vector<double> beatsOnMusic(const std::vector<ReplayedBeat>& beats) {
  std::vector<double> times;
  for (const ReplayedBeat& beat : beats)
    if (beat.onMusic) times.push_back(beat.time);
  return times;
}
