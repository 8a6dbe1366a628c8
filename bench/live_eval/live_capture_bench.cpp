// The processor time of live mode's capture and tracking: a piece handed to LiveBeats in the
// capture path's 10 ms blocks, with the beats asked for as the frame loop asks (no painting, no
// window). `core_percent` is the processor time per second of audio as % of one core: what live
// mode spends on listening while the music plays. The piece is the bundled song unless
// KALVORA_BENCH_SOUND names another sound file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "paced_replay.h"

namespace {
std::string soundPath() {
  const char* chosen = std::getenv("KALVORA_BENCH_SOUND");
  return chosen != nullptr && *chosen != '\0' ? chosen : std::string(KALVORA_MEDIA_DIR) + "/Morvane_-_01_-_Calling.ogg";
}

void CaptureAndTracking(benchmark::State& state) {
  int rate = 0;
  const std::vector<int16_t> stereo = readStereo16(soundPath(), rate);
  if (stereo.empty()) {
    state.SkipWithError("cannot read the sound file");
    return;
  }
  const double audioSeconds = static_cast<double>(stereo.size() / 2) / rate;
  size_t shown = 0;
  for (auto _ : state) {
    LiveBeats beats(0, rate);
    PacedReplay replay(beats, rate, 1.0);
    replay.feed(stereo, [&](double) { ++shown; });
  }
  // Processor time over audio time, in %: a rate of audio seconds per processor second, inverted.
  state.counters["core_percent"] = benchmark::Counter(
      audioSeconds * static_cast<double>(state.iterations()) / 100.0,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["audio_s"] = audioSeconds;
  state.counters["beats"] = static_cast<double>(shown) / static_cast<double>(state.iterations());
}
BENCHMARK(CaptureAndTracking)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
