#pragma once
// Vector versions of the image loops, eight pixels at a time. Each returns how many
// pixels it painted (a multiple of eight); the plain loop finishes the rest.
#include <cstdint>

struct TintTable;
struct SourceWalk;

bool avx2Available();
int paintAlphaRunAvx2(bool light, const uint8_t* alpha, uint32_t* dst, int count, const TintTable& tint);
int paintTexelRunAvx2(bool light, const uint32_t* texels, uint32_t* dst, int count, const TintTable& tint);
// Bilinear samples of a padded alpha image whose rows have at least 3 bytes of slack after them.
int sampleAlphaRunAvx2(bool light, const uint8_t* origin, int stride, const SourceWalk& walk, uint32_t* dst,
                       int count, const TintTable& tint);
