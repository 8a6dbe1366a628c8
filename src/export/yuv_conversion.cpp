/*
 * Turns a square picture of 32-bit pixels into 4:2:0 planes two rows at a time, because one chroma
 * row serves both. For each pair of rows the vector loop, where it may run, converts a leading
 * stretch and returns its length, and the plain loops carry on from there to the right edge. The
 * two public conversions share this routine and differ only in whether the vector step is tried.
 */
#include "export/yuv_conversion.h"

#include "export/yuv_conversion_avx2.h"

namespace {
inline int red(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
inline int green(uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
inline int blue(uint32_t p) { return static_cast<int>(p & 0xFF); }

inline uint8_t luma(uint32_t p) {
  // The weights sum to 220, so black gives 16 and white gives (56100 + 128 >> 8) + 16 = 235.
  return static_cast<uint8_t>(((66 * red(p) + 129 * green(p) + 25 * blue(p) + 128) >> 8) + 16);
}

void lumaRow(const uint32_t* row, int from, int side, uint8_t* out) {
  for (int x = from; x < side; ++x) out[x] = luma(row[x]);
}

// r, g, b: sums over a 2 x 2 block, so four times the mean.
void chromaRow(const uint32_t* top, const uint32_t* bottom, int from, int side, uint8_t* u, uint8_t* v) {
  for (int x = from / 2; x < side / 2; ++x) {
    const uint32_t a = top[2 * x], b = top[2 * x + 1], c = bottom[2 * x], d = bottom[2 * x + 1];
    const int r = red(a) + red(b) + red(c) + red(d);
    const int g = green(a) + green(b) + green(c) + green(d);
    const int bl = blue(a) + blue(b) + blue(c) + blue(d);
    // Shifting by 10 instead of luma's 8 also divides out the four summed pixels. The weights
    // cancel for greys, which give 128; pure blue has bl = 1020 and gives 112 + 128 = 240.
    u[x] = static_cast<uint8_t>(((-38 * r - 74 * g + 112 * bl + 512) >> 10) + 128);
    v[x] = static_cast<uint8_t>(((112 * r - 94 * g - 18 * bl + 512) >> 10) + 128);
  }
}

const bool vectorLoops = yuvAvx2Available();

void convert(bool vector, const uint32_t* pixels, int side, const YuvPlanes& planes) {
  for (int y = 0; y < side; y += 2) {
    const uint32_t* top = pixels + static_cast<long>(y) * side;
    const uint32_t* bottom = top + side;
    uint8_t* yTop = planes.y + static_cast<long>(y) * planes.yStride;
    uint8_t* yBottom = yTop + planes.yStride;
    uint8_t* u = planes.u + static_cast<long>(y / 2) * planes.uStride;
    uint8_t* v = planes.v + static_cast<long>(y / 2) * planes.vStride;
    // With side 40 the vector loop returns 32, leaving luma 32 to 39 and chroma 16 to 19.
    const int done = vector ? convertRowPairAvx2(top, bottom, side, yTop, yBottom, u, v) : 0;
    lumaRow(top, done, side, yTop);
    lumaRow(bottom, done, side, yBottom);
    chromaRow(top, bottom, done, side, u, v);
  }
}
}  // namespace

size_t yuv420Bytes(int side) { return static_cast<size_t>(side) * static_cast<size_t>(side) * 3 / 2; }

YuvPlanes yuv420PlanesIn(uint8_t* bytes, int side) {
  const size_t luma = static_cast<size_t>(side) * static_cast<size_t>(side);
  return {bytes, bytes + luma, bytes + luma + luma / 4, side, side / 2, side / 2};
}

void convertToYuv420(const uint32_t* pixels, int side, const YuvPlanes& planes) {
  convert(vectorLoops, pixels, side, planes);
}

void convertToYuv420Plain(const uint32_t* pixels, int side, const YuvPlanes& planes) {
  convert(false, pixels, side, planes);
}
