// SSE2 loops for whole texels, with the same 16-bit lane arithmetic as the AVX2 ones.
#include "platform/canvas/pixel_runs_sse2.h"

#include "platform/canvas/pixel_runs.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace {

// Exact floor(x / 255) for x up to 65279, which covers the largest product, 255 * 255: 65025 + 1 +
// 254 = 65280, shifted right by 8 gives 255. At 254 the sum is 255 and gives 0.
inline __m128i div255(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Four pixels: source and alpha in 16-bit lanes, pixels 0, 1 in the low halves, 2, 3 in the high.
inline __m128i blend(bool light, __m128i dst, __m128i srcLo, __m128i srcHi, __m128i alphaLo, __m128i alphaHi) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  // Light adds the source with saturation at 255 and ignores the alpha lanes. Both modes force the
  // top byte to 0xFF, so the target stays opaque.
  if (light) return _mm_or_si128(_mm_adds_epu8(dst, _mm_packus_epi16(srcLo, srcHi)), opaque);
  const __m128i full = _mm_set1_epi16(255);
  // The share of the old pixel that shows through. With alpha 128, source 128 and old value 100,
  // 100 * 127 / 255 rounds down to 49 and the sum is 177.
  const __m128i keptLo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), _mm_sub_epi16(full, alphaLo)));
  const __m128i keptHi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), _mm_sub_epi16(full, alphaHi)));
  return _mm_or_si128(_mm_packus_epi16(_mm_add_epi16(srcLo, keptLo), _mm_add_epi16(srcHi, keptHi)), opaque);
}

inline __m128i colourLanes(const TintTable& tint) {
  // Blue comes first because it is the lowest byte of a 0xAARRGGBB word. The 255 in the alpha lane
  // leaves alpha unchanged by the tint.
  return _mm_setr_epi16(tint.blue, tint.green, tint.red, 255, tint.blue, tint.green, tint.red, 255);
}

}  // namespace

bool sse2Available() { return true; }

int paintAlphaRunSse2(bool light, const uint8_t* alpha, uint32_t* dst, int count, const TintTable& tint) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i colour = colourLanes(tint);
  const bool black = tint.red == 0 && tint.green == 0 && tint.blue == 0;
  int k = 0;
  // Stops before a partial group, so nothing past count is read or written; a count below four
  // returns 0.
  for (; k + 4 <= count; k += 4) {
    int four;
    // Copying the bytes avoids any alignment demand on alpha.
    __builtin_memcpy(&four, alpha + k, sizeof four);
    // a0 a1 a2 a3 as 16-bit lanes, each doubled, then each spread over a pixel's four lanes.
    const __m128i wide = _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero);
    const __m128i pairs = _mm_unpacklo_epi16(wide, wide);
    const __m128i alphaLo = _mm_unpacklo_epi32(pairs, pairs), alphaHi = _mm_unpackhi_epi32(pairs, pairs);
    __m128i srcLo = zero, srcHi = zero;
    // Black yields a zero source whatever the alpha, so both multiplications can be skipped.
    if (!black) {
      srcLo = div255(_mm_mullo_epi16(alphaLo, colour));
      srcHi = div255(_mm_mullo_epi16(alphaHi, colour));
    }
    __m128i* p = reinterpret_cast<__m128i*>(dst + k);
    _mm_storeu_si128(p, blend(light, _mm_loadu_si128(p), srcLo, srcHi, alphaLo, alphaHi));
  }
  return k;
}

int paintTexelRunSse2(bool light, const uint32_t* texels, uint32_t* dst, int count, const TintTable& tint) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i colour = colourLanes(tint);
  int k = 0;
  for (; k + 4 <= count; k += 4) {
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + k));
    const __m128i lo = _mm_unpacklo_epi8(t, zero), hi = _mm_unpackhi_epi8(t, zero);
    // Lane 3 of each pixel is its alpha: copy it over the pixel's four lanes.
    const __m128i alphaLo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF);
    const __m128i alphaHi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF);
    __m128i srcLo = lo, srcHi = hi;
    // Multiplying by 255 and dividing by 255 returns the same value, so white needs no tinting.
    if (!tint.white) {
      srcLo = div255(_mm_mullo_epi16(lo, colour));
      srcHi = div255(_mm_mullo_epi16(hi, colour));
    }
    __m128i* p = reinterpret_cast<__m128i*>(dst + k);
    _mm_storeu_si128(p, blend(light, _mm_loadu_si128(p), srcLo, srcHi, alphaLo, alphaHi));
  }
  return k;
}

#else

bool sse2Available() { return false; }
// Zero pixels painted leaves the whole run to the plain loop.
int paintAlphaRunSse2(bool, const uint8_t*, uint32_t*, int, const TintTable&) { return 0; }
int paintTexelRunSse2(bool, const uint32_t*, uint32_t*, int, const TintTable&) { return 0; }

#endif
