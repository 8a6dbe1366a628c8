// The colour conversion sixteen pixels at a time. Each sum is formed in 32-bit lanes from the
// same integer terms as the plain loops, so both give identical samples. Only this file is
// compiled for AVX2, and it is entered only after the processor has been asked.
#include "export/yuv_conversion_avx2.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#define KALVORA_AVX2 __attribute__((target("avx2")))

namespace {

// Pixels 0xFFRRGGBB are bytes B, G, R, A in memory: the weights follow that order.
KALVORA_AVX2 inline __m256i weights(int b, int g, int r) {
  const uint64_t pixel = static_cast<uint16_t>(b) | static_cast<uint64_t>(static_cast<uint16_t>(g)) << 16 |
                         static_cast<uint64_t>(static_cast<uint16_t>(r)) << 32;
  return _mm256_set1_epi64x(static_cast<long long>(pixel));
}

// b * B + g * G + r * R of each of eight pixels, in order, given their channels widened to 16-bit
// lanes by unpacking (low: pixels 0, 1 | 4, 5; high: 2, 3 | 6, 7).
KALVORA_AVX2 inline __m256i weighted(__m256i low, __m256i high, __m256i w) {
  return _mm256_hadd_epi32(_mm256_madd_epi16(low, w), _mm256_madd_epi16(high, w));
}

// Eight luma samples, in 32-bit lanes.
KALVORA_AVX2 inline __m256i luma8(__m256i pixels, __m256i w) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i sum = weighted(_mm256_unpacklo_epi8(pixels, zero), _mm256_unpackhi_epi8(pixels, zero), w);
  return _mm256_add_epi32(_mm256_srli_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(128)), 8), _mm256_set1_epi32(16));
}

// Sixteen 32-bit lanes (a: 0 to 7, b: 8 to 15) as bytes in order.
KALVORA_AVX2 inline __m128i bytes16(__m256i a, __m256i b) {
  const __m256i words = _mm256_permute4x64_epi64(_mm256_packus_epi32(a, b), _MM_SHUFFLE(3, 1, 2, 0));
  return _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
}

// Eight 32-bit lanes as bytes in order, in the low half.
KALVORA_AVX2 inline __m128i bytes8(__m256i a) {
  const __m128i words = _mm_packus_epi32(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1));
  return _mm_packus_epi16(words, words);
}

// One chroma sample for each 2 x 2 block of sixteen pixels over two rows, given the rows' channel
// sums widened to 16-bit lanes (first: pixels 0 to 7, second: 8 to 15, each as unpacking leaves
// them), in order.
KALVORA_AVX2 inline __m256i chroma8(__m256i lowA, __m256i highA, __m256i lowB, __m256i highB, __m256i w) {
  // Per pixel, then per pair: lanes come out as blocks 0, 1, 4, 5 | 2, 3, 6, 7.
  const __m256i blocks = _mm256_hadd_epi32(weighted(lowA, highA, w), weighted(lowB, highB, w));
  const __m256i ordered = _mm256_permutevar8x32_epi32(blocks, _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7));
  return _mm256_add_epi32(_mm256_srai_epi32(_mm256_add_epi32(ordered, _mm256_set1_epi32(512)), 10),
                          _mm256_set1_epi32(128));
}

KALVORA_AVX2 inline __m256i load(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }

}  // namespace

KALVORA_AVX2 int convertRowPairAvx2(const uint32_t* top, const uint32_t* bottom, int width, uint8_t* yTop,
                                    uint8_t* yBottom, uint8_t* u, uint8_t* v) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i wy = weights(25, 129, 66), wu = weights(112, -74, -38), wv = weights(-18, -94, 112);
  int x = 0;
  for (; x + 16 <= width; x += 16) {
    const __m256i t0 = load(top + x), t1 = load(top + x + 8), b0 = load(bottom + x), b1 = load(bottom + x + 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(yTop + x), bytes16(luma8(t0, wy), luma8(t1, wy)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(yBottom + x), bytes16(luma8(b0, wy), luma8(b1, wy)));
    // The two rows' channels added, at most 510 a lane.
    const __m256i low0 = _mm256_add_epi16(_mm256_unpacklo_epi8(t0, zero), _mm256_unpacklo_epi8(b0, zero));
    const __m256i high0 = _mm256_add_epi16(_mm256_unpackhi_epi8(t0, zero), _mm256_unpackhi_epi8(b0, zero));
    const __m256i low1 = _mm256_add_epi16(_mm256_unpacklo_epi8(t1, zero), _mm256_unpacklo_epi8(b1, zero));
    const __m256i high1 = _mm256_add_epi16(_mm256_unpackhi_epi8(t1, zero), _mm256_unpackhi_epi8(b1, zero));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(u + x / 2), bytes8(chroma8(low0, high0, low1, high1, wu)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(v + x / 2), bytes8(chroma8(low0, high0, low1, high1, wv)));
  }
  return x;
}

bool yuvAvx2Available() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

#else

int convertRowPairAvx2(const uint32_t*, const uint32_t*, int, uint8_t*, uint8_t*, uint8_t*, uint8_t*) { return 0; }
bool yuvAvx2Available() { return false; }

#endif
