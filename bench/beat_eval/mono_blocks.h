#pragma once
// Streams a sound file (anything libsndfile reads: WAV, FLAC, Ogg Vorbis, ...) as mono float
// blocks, so that the trackers compared here decode the same way and hold no whole song.
#include <sndfile.h>

#include <cstdio>
#include <functional>
#include <span>
#include <vector>

// Calls `opened` with the file's rate, then `block` with each block of mono samples; returns the
// rate, or 0 when the file cannot be read (the reason is on stderr).
inline double forEachMonoBlock(const char* path, const std::function<void(double)>& opened,
                               const std::function<void(std::span<const float>)>& block) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path, SFM_READ, &info);
  if (!file) {
    std::fprintf(stderr, "%s: %s\n", path, sf_strerror(nullptr));
    return 0;
  }
  opened(info.samplerate);
  constexpr sf_count_t frames = 4096;
  std::vector<float> interleaved(frames * info.channels), mono(frames);
  for (sf_count_t got; (got = sf_readf_float(file, interleaved.data(), frames)) > 0;) {
    if (info.channels == 2) {  // most files: halving is exact, and far cheaper than a division
      for (sf_count_t i = 0; i < got; ++i) mono[i] = (interleaved[2 * i] + interleaved[2 * i + 1]) * 0.5f;
    } else {
      for (sf_count_t i = 0; i < got; ++i) {
        float sum = 0;
        for (int c = 0; c < info.channels; ++c) sum += interleaved[i * info.channels + c];
        mono[i] = sum / info.channels;
      }
    }
    block(std::span<const float>(mono.data(), got));
  }
  sf_close(file);
  return info.samplerate;
}
