#pragma once
// Per-pixel arithmetic shared by the fills and image drawing. Every division by 255 rounds
// down, so a dark veil drawn again and again ends at exactly 0 instead of leaving a haze.
#include <cstdint>

// floor(x / 255) for 0 <= x <= 65535.
inline uint32_t div255(uint32_t x) { return (x * 0x8081u) >> 23; }

inline uint32_t channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFFu; }

inline uint32_t opaqueRgb(uint32_t r, uint32_t g, uint32_t b) {
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// dst = src + dst * (255 - a) / 255 per channel; src is premultiplied with alpha a.
inline uint32_t blendAlpha(uint32_t dst, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  const uint32_t keep = 255 - a;
  return opaqueRgb(r + div255(channel(dst, 16) * keep), g + div255(channel(dst, 8) * keep),
                   b + div255(channel(dst, 0) * keep));
}

// dst = min(255, dst + src) per channel.
inline uint32_t blendLight(uint32_t dst, uint32_t r, uint32_t g, uint32_t b) {
  auto add = [](uint32_t d, uint32_t s) { return d + s > 255 ? 255u : d + s; };
  return opaqueRgb(add(channel(dst, 16), r), add(channel(dst, 8), g), add(channel(dst, 0), b));
}
