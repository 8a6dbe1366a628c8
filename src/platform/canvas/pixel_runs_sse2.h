#pragma once
// SSE2 versions of the whole-texel loops, four pixels at a time, for x86-64 processors without
// AVX2. Each returns how many pixels it painted (a multiple of four); the plain loop finishes.
#include <cstdint>

struct TintTable;

bool sse2Available();
int paintAlphaRunSse2(bool light, const uint8_t* alpha, uint32_t* dst, int count, const TintTable& tint);
int paintTexelRunSse2(bool light, const uint32_t* texels, uint32_t* dst, int count, const TintTable& tint);
