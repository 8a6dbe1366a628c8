#pragma once
// Samples as the device gets them: 16-bit, rounded to the nearest step and clipped.
#include <algorithm>
#include <cmath>
#include <cstdint>

inline int16_t toPcm16(float value) {
  float scaled = std::floor(value * 32768.0f + 0.5f);
  return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}
