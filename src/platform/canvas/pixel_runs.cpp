// Plain versions of the image loops, and the choice between them and the vector ones.
#include "platform/canvas/pixel_runs.h"

#include <algorithm>
#include <cstddef>

#include "platform/canvas/blend.h"
#include "platform/canvas/pixel_runs_avx2.h"
#include "platform/canvas/pixel_runs_sse2.h"

namespace {

VectorRuns bestVectorRuns() {
  if (avx2Available()) return VectorRuns::avx2;
  return sse2Available() ? VectorRuns::sse2 : VectorRuns::none;
}

// Chosen once at program start and shared by all the run functions below; only useVectorRuns()
// changes it afterwards.
VectorRuns vectorRuns = bestVectorRuns();

// dst * keep / 255 per colour channel, rounded down, two channels per multiply.
inline uint32_t scaled(uint32_t d, uint32_t keep) {
  // Red and blue sit 16 bits apart, and a product is at most 255 * 255 = 65025, so neither spills
  // into the other.
  uint32_t rb = (d & 0xFF00FFu) * keep;
  // Per channel this is (x + 1 + (x >> 8)) >> 8, which equals floor(x / 255) in this range: 200 *
  // 128 = 25600 gives 25701 >> 8 = 100. The sum stays below 65536, so nothing carries from blue
  // into red.
  rb = ((rb + 0x10001u + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
  const uint32_t g = div255(((d >> 8) & 0xFFu) * keep);
  return rb | (g << 8);
}

// min(255, d + s) per colour channel.
inline uint32_t addClamped(uint32_t d, uint32_t s) {
  uint32_t rb = (d & 0xFF00FFu) + (s & 0xFF00FFu);
  // A channel that overflowed has bit 8 set, which turns its 0x100 into 0xFF and fills the
  // channel; otherwise the 0x100 is masked away. For 200 + 100 = 0x12C, OR with 0xFF and the mask
  // give 255.
  rb = (rb | (0x1000100u - ((rb >> 8) & 0x10001u))) & 0xFF00FFu;
  uint32_t g = ((d >> 8) & 0xFFu) + ((s >> 8) & 0xFFu);
  g = g > 255 ? 255 : g;
  return rb | (g << 8);
}

// The result stays premultiplied, with the top byte 0; the callers set the alpha of the pixel they
// store.
inline uint32_t tinted(uint32_t texel, const TintTable& tint) {
  if (tint.white) return texel & 0xFFFFFFu;
  return (div255(channel(texel, 16) * tint.red) << 16) | (div255(channel(texel, 8) * tint.green) << 8) |
         div255(channel(texel, 0) * tint.blue);
}

// The texel's own colour, unpremultiplied (to nearest, the best guess of what was stored), tinted.
inline uint32_t straightTinted(uint32_t texel, const TintTable& tint) {
  const uint32_t straight = straightArgb(texel);
  return opaqueRgb(div255(channel(straight, 16) * tint.red), div255(channel(straight, 8) * tint.green),
                   div255(channel(straight, 0) * tint.blue));
}

// One premultiplied, tinted sample onto one pixel.
template <BlendMode Mode>
inline void paintAlpha(uint32_t& dst, uint32_t a, const TintTable& tint) {
  if constexpr (Mode == alphaBlend) {
    // A plain addition is enough: the first part is at most a and the second at most 255 - a, so
    // no channel passes 255 and carries into its neighbour. White at a = 128 over 200 gives 128 +
    // 99 = 227.
    dst = 0xFF000000u | (tint.ofAlpha[a] + scaled(dst, 255 - a));
  } else if constexpr (Mode == lightBlend) {
    dst = 0xFF000000u | addClamped(dst, tint.ofAlpha[a]);
  } else if (a >= 128) {
    // The mask blend has no partial cover: from 128 up the pixel takes the full tint, below that
    // it keeps what it had.
    dst = opaqueRgb(tint.red, tint.green, tint.blue);
  }
}

template <BlendMode Mode>
inline void paintTexel(uint32_t& dst, uint32_t texel, const TintTable& tint) {
  if constexpr (Mode == alphaBlend) {
    // Relies on premultiplied texels, whose colour channels do not exceed their alpha; with
    // straight colours this sum could carry between channels.
    dst = 0xFF000000u | (tinted(texel, tint) + scaled(dst, 255 - (texel >> 24)));
  } else if constexpr (Mode == lightBlend) {
    dst = 0xFF000000u | addClamped(dst, tinted(texel, tint));
  } else if ((texel >> 24) >= 128) {
    // The pixel is stored opaque, so the premultiplied colour is first divided by its alpha again;
    // otherwise half-transparent edges would come out dark.
    dst = straightTinted(texel, tint);
  }
}

template <BlendMode Mode>
void alphaRun(const uint8_t* alpha, uint32_t* dst, int count, const TintTable& tint) {
  for (int k = 0; k < count; ++k) paintAlpha<Mode>(dst[k], alpha[k], tint);
}

template <BlendMode Mode>
void texelRun(const uint32_t* texels, uint32_t* dst, int count, const TintTable& tint) {
  for (int k = 0; k < count; ++k) paintTexel<Mode>(dst[k], texels[k], tint);
}

// Bilinear weights from a 32.32 position: the top 8 bits of the fraction.
inline int weightOf(int64_t position) { return static_cast<int>((position >> 24) & 0xFF); }
// The shift rounds towards minus infinity, which fits the weight: position -0.25 is texel -1 with
// weight 192 of 256 towards texel 0. Truncating towards 0 would pair that weight with the wrong
// texel.
inline int texelOf(int64_t position) { return static_cast<int>(position >> 32); }

// Mixes four values with 8-bit weights, rounding down, so that a uniform area stays exact.
inline uint32_t mix(int t00, int t10, int t01, int t11, int wx, int wy) {
  // Each step multiplies the scale by 256, hence the final shift by 16. Four values of 255 give
  // 65280 in both rows and exactly 255 again, whatever the weights.
  const int top = (t00 << 8) + (t10 - t00) * wx;
  const int bottom = (t01 << 8) + (t11 - t01) * wx;
  return static_cast<uint32_t>(((top << 8) + (bottom - top) * wy) >> 16);
}

template <BlendMode Mode>
void sampledAlphaRun(const uint8_t* origin, int stride, SourceWalk walk, uint32_t* dst, int count,
                     const TintTable& tint) {
  for (int k = 0; k < count; ++k, walk.u += walk.du, walk.v += walk.dv) {
    // The position may be a texel outside the image, and the reads below also take the next texel
    // and the next row. The caller's origin must therefore lie inside a transparent border, as in
    // Image's padded arrays.
    const uint8_t* p = origin + static_cast<ptrdiff_t>(texelOf(walk.v)) * stride + texelOf(walk.u);
    const uint32_t a = mix(p[0], p[1], p[stride], p[stride + 1], weightOf(walk.u), weightOf(walk.v));
    if (a) paintAlpha<Mode>(dst[k], a, tint);
  }
}

template <BlendMode Mode>
void sampledTexelRun(const uint32_t* origin, int stride, SourceWalk walk, uint32_t* dst, int count,
                     const TintTable& tint) {
  for (int k = 0; k < count; ++k, walk.u += walk.du, walk.v += walk.dv) {
    const uint32_t* p = origin + static_cast<ptrdiff_t>(texelOf(walk.v)) * stride + texelOf(walk.u);
    const uint32_t t00 = p[0], t10 = p[1], t01 = p[stride], t11 = p[stride + 1];
    const int wx = weightOf(walk.u), wy = weightOf(walk.v);
    uint32_t texel = 0;
    // All four channels, alpha included, are mixed with the same weights. As mix() never gives
    // less for larger inputs, colour stays at or below alpha, as paintTexel needs.
    for (int shift = 0; shift < 32; shift += 8)
      texel |= mix(channel(t00, shift), channel(t10, shift), channel(t01, shift), channel(t11, shift), wx, wy)
               << shift;
    if (texel >> 24) paintTexel<Mode>(dst[k], texel, tint);
  }
}

}  // namespace

TintTable::TintTable(uint32_t r, uint32_t g, uint32_t b)
    : red(r), green(g), blue(b), white(r == 255 && g == 255 && b == 255) {
  // One entry per alpha, so that painting a white texel costs a lookup instead of three
  // multiplications: red 200 at alpha 128 is stored as 100.
  for (uint32_t a = 0; a < 256; ++a)
    ofAlpha[a] = (div255(a * r) << 16) | (div255(a * g) << 8) | div255(a * b);
}

// Lowers a request that the processor cannot run and returns the choice now in force. The
// comparison goes by the order of the VectorRuns enumerators.
VectorRuns useVectorRuns(VectorRuns wanted) {
  vectorRuns = std::min(wanted, bestVectorRuns());
  return vectorRuns;
}

void paintAlphaRun(BlendMode mode, const uint8_t* alpha, uint32_t* dst, int count, const TintTable& tint) {
  if (vectorRuns != VectorRuns::none && mode != maskBlend) {
    // The vector version returns how many pixels it painted from the start; the plain loop below
    // finishes the rest. Its flag tells only light from alpha blending, which is why the mask
    // blend is kept out.
    const int done = vectorRuns == VectorRuns::avx2 ? paintAlphaRunAvx2(mode == lightBlend, alpha, dst, count, tint)
                                                    : paintAlphaRunSse2(mode == lightBlend, alpha, dst, count, tint);
    alpha += done;
    dst += done;
    count -= done;
  }
  switch (mode) {
    case alphaBlend: return alphaRun<alphaBlend>(alpha, dst, count, tint);
    case lightBlend: return alphaRun<lightBlend>(alpha, dst, count, tint);
    case maskBlend: return alphaRun<maskBlend>(alpha, dst, count, tint);
  }
}

void paintTexelRun(BlendMode mode, const uint32_t* texels, uint32_t* dst, int count, const TintTable& tint) {
  if (vectorRuns != VectorRuns::none && mode != maskBlend) {
    const int done = vectorRuns == VectorRuns::avx2 ? paintTexelRunAvx2(mode == lightBlend, texels, dst, count, tint)
                                                    : paintTexelRunSse2(mode == lightBlend, texels, dst, count, tint);
    texels += done;
    dst += done;
    count -= done;
  }
  switch (mode) {
    case alphaBlend: return texelRun<alphaBlend>(texels, dst, count, tint);
    case lightBlend: return texelRun<lightBlend>(texels, dst, count, tint);
    case maskBlend: return texelRun<maskBlend>(texels, dst, count, tint);
  }
}

void sampleAlphaRun(BlendMode mode, const uint8_t* origin, int stride, SourceWalk walk, uint32_t* dst,
                    int count, const TintTable& tint) {
  // Only AVX2 has a vector version here; with SSE2 the whole run goes through the plain loop.
  if (vectorRuns == VectorRuns::avx2 && mode != maskBlend) {
    const int done = sampleAlphaRunAvx2(mode == lightBlend, origin, stride, walk, dst, count, tint);
    // The origin stays put because positions count from it; only the walk moves on. The steps are
    // whole fixed-point numbers, so the rest samples exactly where an undivided run would.
    walk.u += done * walk.du;
    walk.v += done * walk.dv;
    dst += done;
    count -= done;
  }
  switch (mode) {
    case alphaBlend: return sampledAlphaRun<alphaBlend>(origin, stride, walk, dst, count, tint);
    case lightBlend: return sampledAlphaRun<lightBlend>(origin, stride, walk, dst, count, tint);
    case maskBlend: return sampledAlphaRun<maskBlend>(origin, stride, walk, dst, count, tint);
  }
}

void sampleTexelRun(BlendMode mode, const uint32_t* origin, int stride, SourceWalk walk, uint32_t* dst,
                    int count, const TintTable& tint) {
  // Sampled colour texels take the plain loop whatever vectorRuns says.
  switch (mode) {
    case alphaBlend: return sampledTexelRun<alphaBlend>(origin, stride, walk, dst, count, tint);
    case lightBlend: return sampledTexelRun<lightBlend>(origin, stride, walk, dst, count, tint);
    case maskBlend: return sampledTexelRun<maskBlend>(origin, stride, walk, dst, count, tint);
  }
}
