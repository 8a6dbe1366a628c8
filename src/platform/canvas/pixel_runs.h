#pragma once
// The inner loops of image drawing: one destination row segment at a time, the blend mode and
// the kind of image fixed for the whole run. Each loop has a plain version and, where the
// processor offers them, SSE2 or AVX2 versions that give bit-identical results.
#include <cstdint>

#include "platform/canvas/blend_mode.h"

// The current colour, prepared once per draw: for alpha-only images, the tinted premultiplied
// colour of every alpha.
struct TintTable {
  TintTable(uint32_t red, uint32_t green, uint32_t blue);
  uint32_t red, green, blue;
  bool white;
  uint32_t ofAlpha[256];  // 0x00RRGGBB = alpha * colour / 255, rounded down
};

// Source positions in 32.32 fixed point (texel centres at whole numbers) and their steps.
struct SourceWalk {
  int64_t u, v;
  int64_t du, dv;
};

// Whole texels, one per destination pixel.
void paintAlphaRun(BlendMode mode, const uint8_t* alpha, uint32_t* dst, int count, const TintTable& tint);
void paintTexelRun(BlendMode mode, const uint32_t* texels, uint32_t* dst, int count, const TintTable& tint);

// Bilinear samples of a padded image (see Image::paddedAlpha) along the walk; origin points at
// texel (0, 0) of the padded storage, stride is its row length.
void sampleAlphaRun(BlendMode mode, const uint8_t* origin, int stride, SourceWalk walk, uint32_t* dst,
                    int count, const TintTable& tint);
void sampleTexelRun(BlendMode mode, const uint32_t* origin, int stride, SourceWalk walk, uint32_t* dst,
                    int count, const TintTable& tint);

// Which vector loops run: the best the processor has unless tests or benchmarks ask for
// fewer. Returns the kind now in use (never more than the processor has).
enum class VectorRuns { none, sse2, avx2 };
VectorRuns useVectorRuns(VectorRuns wanted);
