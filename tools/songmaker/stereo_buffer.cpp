/*
 * Pan gains and buffer summing for the stereo mix.
 */
#include "stereo_buffer.h"

#include <algorithm>
#include <cmath>

namespace songmaker {

Pan panAt(float position) {
  // Maps -1..1 to 0..pi/2; the centre gives pi/4, where both gains are 1.
  const float angle = (std::clamp(position, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
  return {std::cos(angle) * 1.41421356f, std::sin(angle) * 1.41421356f};
}

void StereoBuffer::mix(const StereoBuffer& other, float gain) {
  // The shorter buffer sets the range.
  const std::size_t n = std::min(frames(), other.frames());
  for (std::size_t i = 0; i < n; ++i) {
    left[i] += other.left[i] * gain;
    right[i] += other.right[i] * gain;
  }
}

}  // namespace songmaker
