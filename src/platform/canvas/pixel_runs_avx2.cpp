// AVX2 loops for drawing whole texels. Every channel is worked in a 16-bit lane with the same
// round-down arithmetic as the plain loops, so both give identical pixels. Only this file is
// compiled for AVX2, and it is entered only after the processor has been asked.
#include "platform/canvas/pixel_runs_avx2.h"

#include <immintrin.h>

#include "platform/canvas/pixel_runs.h"

#define KALVORA_AVX2 __attribute__((target("avx2")))

namespace {

// floor(x / 255) in each 16-bit lane, exact for x <= 65535 - 256.
KALVORA_AVX2 inline __m256i div255(__m256i x) {
  const __m256i one = _mm256_set1_epi16(1);
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, one), _mm256_srli_epi16(x, 8)), 8);
}

// The current colour as 16-bit lanes B, G, R, A(255) for two pixels per 128-bit half.
KALVORA_AVX2 inline __m256i colourLanes(const TintTable& tint) {
  return _mm256_setr_epi16(tint.blue, tint.green, tint.red, 255, tint.blue, tint.green, tint.red, 255,
                           tint.blue, tint.green, tint.red, 255, tint.blue, tint.green, tint.red, 255);
}

// Paints eight pixels given their premultiplied source in 16-bit lanes (low: pixels 0, 1, 4, 5;
// high: 2, 3, 6, 7, as unpacking leaves them) and each pixel's alpha spread over its lanes.
KALVORA_AVX2 inline __m256i blend(bool light, __m256i dst, __m256i srcLo, __m256i srcHi, __m256i alphaLo,
                                  __m256i alphaHi) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  if (light) return _mm256_or_si256(_mm256_adds_epu8(dst, _mm256_packus_epi16(srcLo, srcHi)), opaque);
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i keptLo = div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero), _mm256_sub_epi16(full, alphaLo)));
  const __m256i keptHi = div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero), _mm256_sub_epi16(full, alphaHi)));
  return _mm256_or_si256(
      _mm256_packus_epi16(_mm256_add_epi16(srcLo, keptLo), _mm256_add_epi16(srcHi, keptHi)), opaque);
}

}  // namespace

bool avx2Available() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

namespace {

// Spreads the alpha in byte 0 of each pixel's 32-bit lane over its four 16-bit channel lanes.
struct AlphaPainter {
  KALVORA_AVX2 explicit AlphaPainter(bool light, const TintTable& tint)
      : light(light),
        black(tint.red == 0 && tint.green == 0 && tint.blue == 0),
        colour(colourLanes(tint)),
        spreadLo(_mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1, 0, -1, 0, -1, 0,
                                  -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1)),
        spreadHi(_mm256_setr_epi8(8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1, 8, -1, 8, -1,
                                  8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1)) {}

  // a: one alpha per 32-bit lane, pixels 0 to 7.
  KALVORA_AVX2 void paint(__m256i a, uint32_t* dst) const {
    const __m256i alphaLo = _mm256_shuffle_epi8(a, spreadLo), alphaHi = _mm256_shuffle_epi8(a, spreadHi);
    __m256i srcLo = _mm256_setzero_si256(), srcHi = srcLo;
    if (!black) {
      srcLo = div255(_mm256_mullo_epi16(alphaLo, colour));
      srcHi = div255(_mm256_mullo_epi16(alphaHi, colour));
    }
    __m256i* p = reinterpret_cast<__m256i*>(dst);
    _mm256_storeu_si256(p, blend(light, _mm256_loadu_si256(p), srcLo, srcHi, alphaLo, alphaHi));
  }

  bool light, black;
  __m256i colour, spreadLo, spreadHi;
};

}  // namespace

KALVORA_AVX2 int paintAlphaRunAvx2(bool light, const uint8_t* alpha, uint32_t* dst, int count,
                                   const TintTable& tint) {
  const AlphaPainter painter(light, tint);
  int k = 0;
  for (; k + 8 <= count; k += 8)
    painter.paint(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(alpha + k))), dst + k);
  return k;
}

KALVORA_AVX2 int sampleAlphaRunAvx2(bool light, const uint8_t* origin, int stride, const SourceWalk& walk,
                                    uint32_t* dst, int count, const TintTable& tint) {
  const AlphaPainter painter(light, tint);
  // Positions of eight pixels as 64-bit lanes (pixels 0 to 3 and 4 to 7), stepped exactly.
  __m256i u0 = _mm256_add_epi64(_mm256_set1_epi64x(walk.u),
                                _mm256_setr_epi64x(0, walk.du, 2 * walk.du, 3 * walk.du));
  __m256i v0 = _mm256_add_epi64(_mm256_set1_epi64x(walk.v),
                                _mm256_setr_epi64x(0, walk.dv, 2 * walk.dv, 3 * walk.dv));
  __m256i u1 = _mm256_add_epi64(u0, _mm256_set1_epi64x(4 * walk.du));
  __m256i v1 = _mm256_add_epi64(v0, _mm256_set1_epi64x(4 * walk.dv));
  const __m256i stepU = _mm256_set1_epi64x(8 * walk.du), stepV = _mm256_set1_epi64x(8 * walk.dv);
  // Puts the high 32-bit halves of the four 64-bit lanes first, the low halves after.
  const __m256i highsFirst = _mm256_setr_epi32(1, 3, 5, 7, 0, 2, 4, 6);
  // Two neighbouring texels (bytes 0 and 1 of a gathered word) as 16-bit lanes.
  const __m256i pair = _mm256_setr_epi8(0, -1, 1, -1, 4, -1, 5, -1, 8, -1, 9, -1, 12, -1, 13, -1, 0, -1, 1, -1,
                                        4, -1, 5, -1, 8, -1, 9, -1, 12, -1, 13, -1);
  const __m256i rowStride = _mm256_set1_epi32(stride);
  const __m256i full = _mm256_set1_epi32(256);
  const int* below = reinterpret_cast<const int*>(origin + stride);
  int k = 0;
  for (; k + 8 <= count; k += 8) {
    const __m256i pu0 = _mm256_permutevar8x32_epi32(u0, highsFirst), pu1 = _mm256_permutevar8x32_epi32(u1, highsFirst);
    const __m256i pv0 = _mm256_permutevar8x32_epi32(v0, highsFirst), pv1 = _mm256_permutevar8x32_epi32(v1, highsFirst);
    const __m256i i = _mm256_permute2x128_si256(pu0, pu1, 0x20);
    const __m256i j = _mm256_permute2x128_si256(pv0, pv1, 0x20);
    const __m256i wx = _mm256_srli_epi32(_mm256_permute2x128_si256(pu0, pu1, 0x31), 24);
    const __m256i wy = _mm256_srli_epi32(_mm256_permute2x128_si256(pv0, pv1, 0x31), 24);
    u0 = _mm256_add_epi64(u0, stepU);
    u1 = _mm256_add_epi64(u1, stepU);
    v0 = _mm256_add_epi64(v0, stepV);
    v1 = _mm256_add_epi64(v1, stepV);

    const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(j, rowStride), i);
    const __m256i upper = _mm256_shuffle_epi8(
        _mm256_i32gather_epi32(reinterpret_cast<const int*>(origin), at, 1), pair);
    const __m256i lower = _mm256_shuffle_epi8(_mm256_i32gather_epi32(below, at, 1), pair);
    // (256 - wx, wx) per pixel: one multiply-add mixes each pair of neighbours.
    const __m256i weights = _mm256_or_si256(_mm256_sub_epi32(full, wx), _mm256_slli_epi32(wx, 16));
    const __m256i top = _mm256_madd_epi16(upper, weights), bottom = _mm256_madd_epi16(lower, weights);
    const __m256i a = _mm256_srli_epi32(
        _mm256_add_epi32(_mm256_slli_epi32(top, 8), _mm256_mullo_epi32(_mm256_sub_epi32(bottom, top), wy)), 16);
    if (!_mm256_testz_si256(a, a)) painter.paint(a, dst + k);
  }
  return k;
}

KALVORA_AVX2 int paintTexelRunAvx2(bool light, const uint32_t* texels, uint32_t* dst, int count,
                                   const TintTable& tint) {
  const __m256i spreadLo = _mm256_setr_epi8(3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1,
                                            3, -1, 3, -1, 3, -1, 3, -1, 7, -1, 7, -1, 7, -1, 7, -1);
  const __m256i spreadHi = _mm256_setr_epi8(11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1,
                                            11, -1, 11, -1, 11, -1, 11, -1, 15, -1, 15, -1, 15, -1, 15, -1);
  const __m256i colour = colourLanes(tint);
  const __m256i zero = _mm256_setzero_si256();
  int k = 0;
  for (; k + 8 <= count; k += 8) {
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(texels + k));
    __m256i srcLo = _mm256_unpacklo_epi8(t, zero), srcHi = _mm256_unpackhi_epi8(t, zero);
    if (!tint.white) {
      srcLo = div255(_mm256_mullo_epi16(srcLo, colour));
      srcHi = div255(_mm256_mullo_epi16(srcHi, colour));
    }
    __m256i* p = reinterpret_cast<__m256i*>(dst + k);
    _mm256_storeu_si256(p, blend(light, _mm256_loadu_si256(p), srcLo, srcHi, _mm256_shuffle_epi8(t, spreadLo),
                                 _mm256_shuffle_epi8(t, spreadHi)));
  }
  return k;
}
