#pragma once
// Canvas pictures into the 4:2:0 planes the encoders take, with the coefficients and range that
// swscale uses by default (BT.601, limited range), so the file is tagged and played back the same
// way. Written here because swscale's general path costs about a millisecond a frame at 640 x 640,
// several times what drawing the frame costs; these loops are plain enough for the compiler to
// vectorise.
#include <cstdint>

struct YuvPlanes {
  uint8_t* y;
  uint8_t* u;
  uint8_t* v;
  int yStride, uStride, vStride;
};

// side even; pixels 0xFFRRGGBB, side rows of side. Each chroma sample takes the mean of its 2 x 2
// block of pixels.
void convertToYuv420(const uint32_t* pixels, int side, const YuvPlanes& planes);
