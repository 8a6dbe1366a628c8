// The export's own colour conversion agrees with swscale's, whose coefficients the file is tagged with.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "export/yuv_conversion.h"

extern "C" {
#include <libswscale/swscale.h>
}

TEST(YuvConversion, AgreesWithSwscaleWithinOneLevel) {
  // Blocks of 2 x 2 pixels of one colour each, so every way of placing the chroma samples gives
  // the same answer; black, white and the primaries among them to reach the ends of the range.
  constexpr int side = 64;
  std::vector<uint32_t> pixels(side * side);
  const uint32_t fixed[] = {0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080};
  uint32_t state = 12345;
  for (int by = 0; by < side / 2; ++by) {
    for (int bx = 0; bx < side / 2; ++bx) {
      state = state * 1664525u + 1013904223u;
      const int block = by * side / 2 + bx;
      const uint32_t colour = block < 6 ? fixed[block] : 0xFF000000u | (state >> 8);
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) pixels[static_cast<size_t>((2 * by + dy) * side + 2 * bx + dx)] = colour;
    }
  }

  std::vector<uint8_t> y(side * side), u(side * side / 4), v(side * side / 4);
  convertToYuv420(pixels.data(), side, {y.data(), u.data(), v.data(), side, side / 2, side / 2});

  std::vector<uint8_t> sy(side * side), su(side * side / 4), sv(side * side / 4);
  SwsContext* sws = sws_getContext(side, side, AV_PIX_FMT_BGRA, side, side, AV_PIX_FMT_YUV420P,
                                   SWS_POINT | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
  ASSERT_NE(sws, nullptr);
  const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(pixels.data())};
  const int inStride[1] = {side * 4};
  uint8_t* out[3] = {sy.data(), su.data(), sv.data()};
  const int outStride[3] = {side, side / 2, side / 2};
  sws_scale(sws, in, inStride, 0, side, out, outStride);
  sws_freeContext(sws);

  struct Plane {
    const char* name;
    const std::vector<uint8_t>& ours;
    const std::vector<uint8_t>& theirs;
  };
  for (const Plane& p : {Plane{"Y", y, sy}, Plane{"U", u, su}, Plane{"V", v, sv}}) {
    SCOPED_TRACE(p.name);
    for (size_t i = 0; i < p.ours.size(); ++i) {
      ASSERT_LE(std::abs(p.ours[i] - p.theirs[i]), 1) << "sample " << i;
    }
  }
}

// The vector loop takes sixteen pixels at a time and leaves the rest of a row to the plain loop.
TEST(YuvConversion, EverySampleIsThePlainLoopsAtEveryWidth) {
  uint32_t state = 777;
  for (int side : {2, 14, 16, 18, 46, 640}) {
    SCOPED_TRACE(side);
    std::vector<uint32_t> pixels(static_cast<size_t>(side) * side);
    for (uint32_t& p : pixels) {
      state = state * 1664525u + 1013904223u;
      // Every fourth pixel at an end of each channel, so sums reach their extremes.
      p = 0xFF000000u | ((state >> 30) == 0 ? ((state & 0x100) ? 0xFFFFFFu : 0u) : (state >> 8));
    }
    const size_t lumaSize = static_cast<size_t>(side) * side, chromaSize = lumaSize / 4;
    std::vector<uint8_t> planes[2][3];
    for (auto& set : planes) set[0].assign(lumaSize, 0), set[1].assign(chromaSize, 0), set[2].assign(chromaSize, 0);
    const auto yuv = [&](std::vector<uint8_t>* set) {
      return YuvPlanes{set[0].data(), set[1].data(), set[2].data(), side, side / 2, side / 2};
    };
    convertToYuv420(pixels.data(), side, yuv(planes[0]));
    convertToYuv420Plain(pixels.data(), side, yuv(planes[1]));
    for (int plane = 0; plane < 3; ++plane) {
      SCOPED_TRACE(plane);
      EXPECT_TRUE(planes[0][plane] == planes[1][plane]);
    }
  }
}
