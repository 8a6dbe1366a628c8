/*
 * Opens a song through libsndfile and hands out its samples in blocks, each frame's channels
 * averaged into one value. The constructor either keeps an open handle or leaves file_ null with a
 * reason in error_; readMono and the destructor test for that null.
 */
#include "autoscript/sndfile_song.h"

#include <sndfile.h>

#include <algorithm>

SndfileSong::SndfileSong(const std::string& path) {
  SF_INFO info{};
  file_ = sf_open(path.c_str(), SFM_READ, &info);
  if (!file_) {
    // No handle exists after a failed open, so the null argument asks the library for that open's
    // error.
    error_ = sf_strerror(nullptr);
    return;
  }
  if (info.channels < 1 || info.samplerate < 1) {
    error_ = "no audio in the file";
    sf_close(file_);
    file_ = nullptr;
    return;
  }
  sampleRate_ = info.samplerate;
  frames_ = info.frames > 0 ? static_cast<long long>(info.frames) : 0;
  channels_ = info.channels;
}

SndfileSong::~SndfileSong() {
  if (file_) sf_close(file_);
}

size_t SndfileSong::readMono(std::span<float> out) {
  if (!file_ || out.empty()) return 0;
  const auto channels = static_cast<size_t>(channels_);
  // The buffer grows but never shrinks. Its size is kept in frames: 1024 stereo frames take 2048
  // floats.
  if (interleavedFrames_ < out.size()) {
    interleaved_ = std::make_unique<float[]>(out.size() * channels);
    interleavedFrames_ = out.size();
  }
  const sf_count_t got = sf_readf_float(file_, interleaved_.get(), static_cast<sf_count_t>(out.size()));
  if (got <= 0) {
    if (sf_error(file_) != SF_ERR_NO_ERROR) error_ = sf_strerror(file_);
    return 0;
  }
  const auto n = static_cast<size_t>(got);
  const float scale = 1.0f / static_cast<float>(channels);
  for (size_t i = 0; i < n; ++i) {
    float sum = 0;
    for (size_t c = 0; c < channels; ++c) sum += interleaved_[i * channels + c];
    out[i] = sum * scale;
  }
  return n;
}
