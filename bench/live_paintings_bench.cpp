// The cost of choosing one live beat's painting, once the music heard fills every memory the
// choice keeps (about two minutes of beats): what each beat costs however long the music plays.
// The music changes every few bars so that sections start, fills and climaxes come.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "live/live_paintings.h"

namespace {
std::vector<BeatFeatures> varyingMusic(size_t beats) {
  std::vector<BeatFeatures> music;
  uint32_t seed = 1;
  for (size_t b = 0; b < beats; ++b) {
    seed = seed * 1103515245u + 12345u;
    const size_t part = b / 48;
    BeatFeatures f;
    f.loudness = (part % 3 == 0 ? -30.0f : part % 3 == 1 ? -20.0f : -12.0f) + static_cast<float>((seed >> 16) % 3);
    f.attacks = static_cast<float>(1 + (b % 37 < 3 ? 5 : (seed >> 20) % 2));
    f.brightness = part % 2 ? -6.0f : -14.0f;
    f.warmth = -8.0f;
    music.push_back(f);
  }
  return music;
}

void PaintingPerBeat(benchmark::State& state) {
  const std::vector<BeatFeatures> music = varyingMusic(4096);
  LivePaintings paintings;
  for (size_t b = 0; b < 1024; ++b) paintings.next(music[b], false);  // every memory filled
  size_t at = 1024;
  for (auto _ : state) {
    LivePainting painting = paintings.next(music[at], false);
    benchmark::DoNotOptimize(painting);
    at = at + 1 < music.size() ? at + 1 : 0;
  }
}
BENCHMARK(PaintingPerBeat)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
