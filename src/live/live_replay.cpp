#include "live/live_replay.h"

#include <algorithm>
#include <cmath>

#include "live/live_beats.h"

std::vector<ReplayedBeat> replayLive(std::span<const int16_t> stereo, double sampleRate) {
  LiveBeats beats(0, sampleRate);
  const auto block = static_cast<size_t>(sampleRate / 100);
  const size_t frames = stereo.size() / 2;
  constexpr int32_t firstClock = 1000;
  size_t fed = 0;
  auto feedUntil = [&](int32_t clock) {
    while (fed < frames) {
      const size_t n = std::min(block, frames - fed);
      const auto arrival = firstClock + static_cast<int32_t>(std::ceil((fed + n) * 1000.0 / sampleRate));
      if (arrival > clock) break;
      beats.capture(&stereo[2 * fed], n, arrival);
      fed += n;
    }
  };
  std::vector<ReplayedBeat> shown;
  int32_t start = firstClock;
  for (int k = 0; fed < frames; ++k) {
    // The frame that ends a beat falls up to a frame (16 ms) after its end.
    const int32_t now = start + (k * 7) % 17;
    feedUntil(now);
    const LiveBeat beat = beats.beatFrom(start, now);
    shown.push_back({beats.captureMillisAt(start) / 1000.0, beat.onMusic, beat.duration});
    start += std::max(beat.duration, 1);
  }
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
