#pragma once

#include <cstddef>
#include <vector>

namespace songmaker {

// Two channels of float samples at kSampleRate, nominally within [-1, 1].
struct StereoBuffer {
  std::vector<float> left;
  std::vector<float> right;

  explicit StereoBuffer(std::size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
  std::size_t frames() const { return left.size(); }

  // Adds a mono sample at frame i, panned with constant power (-1 left .. +1 right).
  // Frames outside the buffer are dropped, so a tail may run past the end of the song.
  void add(std::size_t i, float sample, float pan = 0.0f);
  void addStereo(std::size_t i, float l, float r) {
    if (i < left.size()) {
      left[i] += l;
      right[i] += r;
    }
  }
  // this += other x gain, frame by frame.
  void mix(const StereoBuffer& other, float gain);
};

}  // namespace songmaker
