// The cost of scaling the 640 x 640 picture to a 1920 x 1080 screen on the window surface, the
// largest cost of a full-screen frame after drawing it: SDL's nearest-pixel stretch (used) against
// its bilinear one, and the plain copy of a windowed frame.
//
//   cmake -S . -B build -DKALVORA_BENCH=ON && cmake --build build -j2 --target full_screen_scale_bench
//   taskset -c 1 build/bin/full_screen_scale_bench --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "platform/sdl/picture_fit.h"

namespace {
struct Surfaces {
  Surfaces() {
    picture = SDL_CreateRGBSurfaceWithFormat(0, 640, 640, 32, SDL_PIXELFORMAT_RGB888);
    screen = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGB888);
    auto* pixels = static_cast<uint32_t*>(picture->pixels);
    for (int i = 0; i < 640 * 640; ++i) pixels[i] = static_cast<uint32_t>(i) * 2654435761u;
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    PictureRect fit = fitPicture(640, 640, 1920, 1080);
    rect = {fit.x, fit.y, fit.width, fit.height};
  }
  ~Surfaces() {
    SDL_FreeSurface(picture);
    SDL_FreeSurface(screen);
  }
  SDL_Surface* picture;
  SDL_Surface* screen;
  SDL_Rect rect;
};

void NearestStretch(benchmark::State& state) {
  Surfaces s;
  for (auto _ : state) {
    SDL_Rect r = s.rect;
    SDL_SoftStretch(s.picture, nullptr, s.screen, &r);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(NearestStretch)->Unit(benchmark::kMillisecond);

void BilinearStretch(benchmark::State& state) {
  Surfaces s;
  for (auto _ : state) {
    SDL_Rect r = s.rect;
    SDL_SoftStretchLinear(s.picture, nullptr, s.screen, &r);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BilinearStretch)->Unit(benchmark::kMillisecond);

void WindowedCopy(benchmark::State& state) {
  Surfaces s;
  for (auto _ : state) {
    SDL_Rect r{0, 0, 640, 640};
    SDL_BlitSurface(s.picture, nullptr, s.screen, &r);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(WindowedCopy)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
