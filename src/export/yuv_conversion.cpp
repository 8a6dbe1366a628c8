/*
 * Turns two rows of pixels at a time into two rows of luma and one shared row of each chroma
 * plane, in whole-number arithmetic with the coefficients scaled by 256.
 */
#include "export/yuv_conversion.h"

namespace {
inline int red(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
inline int green(uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
inline int blue(uint32_t p) { return static_cast<int>(p & 0xFF); }

inline uint8_t luma(uint32_t p) {
  // White gives (220 * 255 + 128) >> 8 = 219, plus 16 is 235; black gives 16.
  return static_cast<uint8_t>(((66 * red(p) + 129 * green(p) + 25 * blue(p) + 128) >> 8) + 16);
}

void lumaRow(const uint32_t* row, int side, uint8_t* out) {
  for (int x = 0; x < side; ++x) out[x] = luma(row[x]);
}

// r, g, b: sums over a 2 x 2 block, so four times the mean.
void chromaRow(const uint32_t* top, const uint32_t* bottom, int side, uint8_t* u, uint8_t* v) {
  for (int x = 0; x < side / 2; ++x) {
    const uint32_t a = top[2 * x], b = top[2 * x + 1], c = bottom[2 * x], d = bottom[2 * x + 1];
    const int r = red(a) + red(b) + red(c) + red(d);
    const int g = green(a) + green(b) + green(c) + green(d);
    const int bl = blue(a) + blue(b) + blue(c) + blue(d);
    // The shift is 10, not 8, because the sums hold four pixels, and 512 rounds to nearest. The
    // weights add up to 0, so greys give 128; pure blue gives u = 112 + 128 = 240.
    u[x] = static_cast<uint8_t>(((-38 * r - 74 * g + 112 * bl + 512) >> 10) + 128);
    v[x] = static_cast<uint8_t>(((112 * r - 94 * g - 18 * bl + 512) >> 10) + 128);
  }
}
}  // namespace

void convertToYuv420(const uint32_t* pixels, int side, const YuvPlanes& planes) {
  for (int y = 0; y < side; y += 2) {
    const uint32_t* top = pixels + static_cast<long>(y) * side;
    const uint32_t* bottom = top + side;
    lumaRow(top, side, planes.y + static_cast<long>(y) * planes.yStride);
    lumaRow(bottom, side, planes.y + static_cast<long>(y + 1) * planes.yStride);
    chromaRow(top, bottom, side, planes.u + static_cast<long>(y / 2) * planes.uStride,
              planes.v + static_cast<long>(y / 2) * planes.vStride);
  }
}
