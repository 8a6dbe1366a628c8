// The processor time of live mode's capture and tracking: a piece handed to LiveBeats in the
// capture path's 10 ms blocks, with the beats asked for as the frame loop asks (no painting, no
// window). `core_percent` is the processor time per second of audio as % of one core: what live
// mode spends on listening while the music plays. The piece is the bundled song unless
// KALVORA_BENCH_SOUND names another sound file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "live/live_replay.h"
#include "stereo_file.h"

namespace {
std::string soundPath() {
  const char* chosen = std::getenv("KALVORA_BENCH_SOUND");
  return chosen != nullptr && *chosen != '\0' ? chosen : std::string(KALVORA_MEDIA_DIR) + "/Morvane_-_01_-_Calling.ogg";
}

// This thread's processor time: what the capture thread and the frame loop would spend, without
// the time the machine gave to others.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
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
  double processorSeconds = 0;
  for (auto _ : state) {
    const double before = threadSeconds();
    LiveBeats beats(0, rate);
    LiveReplay replay(beats, rate, 1.0);
    replay.feed(stereo, [&](const ReplayedBeat& beat) { shown += beat.onMusic; });
    processorSeconds += threadSeconds() - before;
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["core_percent"] = 100.0 * processorSeconds / (audioSeconds * iterations);
  state.counters["audio_s"] = audioSeconds;
  state.counters["beats"] = static_cast<double>(shown) / iterations;
}
BENCHMARK(CaptureAndTracking)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
