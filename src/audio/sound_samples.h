#pragma once
// Every sample of a sound at once, waiting for a streamed one's decoder as the mixer would: for
// tools and tests that look at a whole song.
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "audio/sound_data.h"

inline std::vector<int16_t> drainStream(StreamSource& stream) {
  std::vector<int16_t> samples;
  for (;;) {
    const uint64_t ready = stream.available();
    for (uint64_t i = 0; i < ready; ++i) {
      const int16_t* frame = stream.frame(i);
      samples.insert(samples.end(), frame, frame + stream.channels());
    }
    stream.consume(ready);
    if (ready == 0) {
      if (stream.ended() && stream.available() == 0) return samples;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
}

// The samples of a sound, whether held in memory or streamed.
inline std::vector<int16_t> samplesOf(const Sound& sound) {
  return sound.stream ? drainStream(*sound.stream) : sound.samples;
}
