#pragma once
// Canvas pictures into the 4:2:0 planes the encoders take, with the coefficients and range that
// swscale uses by default (BT.601, limited range), so the file is tagged and played back the same
// way. Written here because swscale's general path costs about a millisecond a frame at 640 x 640,
// several times what drawing the frame costs; where the processor has AVX2, sixteen pixels at a
// time.
#include <cstddef>
#include <cstdint>

struct YuvPlanes {
  uint8_t* y;
  uint8_t* u;
  uint8_t* v;
  int yStride, uStride, vStride;
};

// A 4:2:0 picture of side x side in one buffer of yuv420Bytes(side): the Y plane, then U, then V.
size_t yuv420Bytes(int side);
YuvPlanes yuv420PlanesIn(uint8_t* bytes, int side);

// side even; pixels 0xFFRRGGBB, side rows of side. Each chroma sample takes the mean of its 2 x 2
// block of pixels.
void convertToYuv420(const uint32_t* pixels, int side, const YuvPlanes& planes);
// The same with the plain loops only, which the vector loop matches sample for sample.
void convertToYuv420Plain(const uint32_t* pixels, int side, const YuvPlanes& planes);
