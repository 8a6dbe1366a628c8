#pragma once
// Sound files read as the capture path delivers them, for the programs that replay them through
// live mode (live/live_replay.h).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "audio/decoder.h"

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
