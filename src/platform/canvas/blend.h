#pragma once
// Per-pixel arithmetic shared by the fills and image drawing. Every division by 255 rounds
// down, so a dark veil drawn again and again ends at exactly 0 instead of leaving a haze.
#include <algorithm>
#include <cstdint>

// floor(x / 255) for 0 <= x <= 65535.
inline uint32_t div255(uint32_t x) { return (x * 0x8081u) >> 23; }

inline uint32_t channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFFu; }

inline uint32_t opaqueRgb(uint32_t r, uint32_t g, uint32_t b) {
  return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// A premultiplied channel c of alpha a > 0 back to straight, to nearest: the best guess of what
// was stored.
inline uint32_t unpremultiplied(uint32_t c, uint32_t a) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); }

// A premultiplied texel as straight-alpha 0xAARRGGBB; a fully transparent one is 0x00000000.
inline uint32_t straightArgb(uint32_t premultiplied) {
  const uint32_t a = premultiplied >> 24;
  if (a == 0) return 0;
  return (a << 24) | (unpremultiplied(channel(premultiplied, 16), a) << 16) |
         (unpremultiplied(channel(premultiplied, 8), a) << 8) | unpremultiplied(channel(premultiplied, 0), a);
}

// dst = min(255, dst + src) per channel.
inline uint32_t blendLight(uint32_t dst, uint32_t r, uint32_t g, uint32_t b) {
  auto add = [](uint32_t d, uint32_t s) { return d + s > 255 ? 255u : d + s; };
  return opaqueRgb(add(channel(dst, 16), r), add(channel(dst, 8), g), add(channel(dst, 0), b));
}
