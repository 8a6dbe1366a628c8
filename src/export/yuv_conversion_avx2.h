#pragma once
// The colour conversion's vector loop (yuv_conversion.h): one pair of rows, sixteen pixels at a
// time. Returns how many pixels it converted (a multiple of sixteen); the plain loop does the rest.
#include <cstdint>

bool yuvAvx2Available();
int convertRowPairAvx2(const uint32_t* top, const uint32_t* bottom, int width, uint8_t* yTop, uint8_t* yBottom,
                       uint8_t* u, uint8_t* v);
