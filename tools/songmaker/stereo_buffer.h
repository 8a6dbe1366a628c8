#pragma once

#include <cstddef>
#include <vector>

namespace songmaker {

// Constant-power gains for a position from -1 (left) through 0 (centre) to +1 (right); both are
// 1 at the centre.
struct Pan {
  float left = 1.0f, right = 1.0f;
};
Pan panAt(float position);

// Two channels of float samples at kSampleRate, nominally within [-1, 1].
struct StereoBuffer {
  std::vector<float> left;
  std::vector<float> right;

  explicit StereoBuffer(std::size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
  std::size_t frames() const { return left.size(); }

  // Adds a mono sample at frame i. Frames outside the buffer are dropped, so a tail may run past
  // the end of the song.
  void add(std::size_t i, float sample, Pan pan = {}) { addStereo(i, sample * pan.left, sample * pan.right); }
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
