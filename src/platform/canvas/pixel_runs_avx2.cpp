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

KALVORA_AVX2 int paintAlphaRunAvx2(bool light, const uint8_t* alpha, uint32_t* dst, int count,
                                   const TintTable& tint) {
  // Spreads the alpha in byte 0 of each pixel's 32-bit lane over its four 16-bit channel lanes.
  const __m256i spreadLo = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1,
                                            0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1);
  const __m256i spreadHi = _mm256_setr_epi8(8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1,
                                            8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1);
  const __m256i colour = colourLanes(tint);
  const bool black = tint.red == 0 && tint.green == 0 && tint.blue == 0;
  int k = 0;
  for (; k + 8 <= count; k += 8) {
    const __m256i a = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(alpha + k)));
    const __m256i alphaLo = _mm256_shuffle_epi8(a, spreadLo), alphaHi = _mm256_shuffle_epi8(a, spreadHi);
    __m256i srcLo = _mm256_setzero_si256(), srcHi = srcLo;
    if (!black) {
      srcLo = div255(_mm256_mullo_epi16(alphaLo, colour));
      srcHi = div255(_mm256_mullo_epi16(alphaHi, colour));
    }
    __m256i* p = reinterpret_cast<__m256i*>(dst + k);
    _mm256_storeu_si256(p, blend(light, _mm256_loadu_si256(p), srcLo, srcHi, alphaLo, alphaHi));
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
