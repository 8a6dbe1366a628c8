// The capture path's delay and pace against a sound server: a click started on the output reaches
// the capture of that output's monitor (what live mode listens to) some time later, and the
// capture hands its blocks over at some pace. Run it against a PulseAudio server, with the
// monitor of the default output as the capture device (bench/capture_latency.sh sets one up):
//   SDL_AUDIODRIVER=pulseaudio build/bin/capture_bench
// BM_ClickLoopback's time is from starting the click to the first block holding it reaching the
// sink (the counter output_ms: to the end of the output callback that took its first samples);
// BM_CapturePace's counters are the blocks' frames and the gaps between them.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sdl/audio_capture.h"
#include "platform/sdl/audio_output.h"

namespace {

double secondsSince(uint64_t counter) {
  return static_cast<double>(SDL_GetPerformanceCounter() - counter) / static_cast<double>(SDL_GetPerformanceFrequency());
}

SoundPtr click() {
  auto s = std::make_shared<Sound>();
  s->rate = captureRate;
  s->channels = 2;
  for (int i = 0; i < captureRate / 50; ++i) {  // 20 ms, loud from its first sample
    const auto v = static_cast<int16_t>(i % 20 < 10 ? 20000 : -20000);
    s->samples.push_back(v);
    s->samples.push_back(v);
  }
  return s;
}

void BM_ClickLoopback(benchmark::State& state) {
  AudioOutput output;
  AudioCapture capture;
  std::atomic<uint64_t> heardAt{0};
  std::atomic<bool> listening{false};
  std::string error;
  if (!capture.start("", [&](const int16_t* frames, size_t count, int32_t) {
        if (frames == nullptr || !listening.load()) return;  // lost frames hold no click
        for (size_t i = 0; i < count * captureChannels; ++i) {
          if (std::abs(frames[i]) > 5000) {
            heardAt.store(SDL_GetPerformanceCounter());
            listening.store(false);
            return;
          }
        }
      }, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const SoundPtr sound = click();
  std::vector<double> outputMs;
  for (auto _ : state) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the last click has passed
    heardAt.store(0);
    listening.store(true);
    const uint64_t started = SDL_GetPerformanceCounter();
    output.start(sound, false);
    while (heardAt.load() == 0 && secondsSince(started) < 2) std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (heardAt.load() == 0) {
      state.SkipWithError("the click never reached the capture");
      break;
    }
    state.SetIterationTime(static_cast<double>(heardAt.load() - started) / static_cast<double>(SDL_GetPerformanceFrequency()));
    outputMs.push_back(output.lastLatencyMs());
  }
  capture.stop();
  output.close();
  if (!outputMs.empty()) {
    std::sort(outputMs.begin(), outputMs.end());
    state.counters["output_ms"] = outputMs[outputMs.size() / 2];
  }
}
BENCHMARK(BM_ClickLoopback)->UseManualTime()->Iterations(10)->Repetitions(3)->Unit(benchmark::kMillisecond);

void BM_CapturePace(benchmark::State& state) {
  AudioCapture capture;
  std::mutex lock;
  std::vector<uint64_t> times;
  std::vector<size_t> sizes;
  size_t lost = 0;
  std::string error;
  if (!capture.start("", [&](const int16_t* frames, size_t count, int32_t) {
        std::lock_guard<std::mutex> hold(lock);
        if (frames == nullptr) {
          lost += count;
          return;
        }
        times.push_back(SDL_GetPerformanceCounter());
        sizes.push_back(count);
      }, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) std::this_thread::sleep_for(std::chrono::seconds(2));
  capture.stop();
  std::lock_guard<std::mutex> hold(lock);
  if (times.size() < 3) {
    state.SkipWithError("fewer than three blocks");
    return;
  }
  // The first second is the stream settling in.
  const size_t first = times.size() / 4;
  std::vector<double> gaps;
  for (size_t i = first + 1; i < times.size(); ++i) {
    gaps.push_back(1000.0 * static_cast<double>(times[i] - times[i - 1]) / static_cast<double>(SDL_GetPerformanceFrequency()));
  }
  std::sort(gaps.begin(), gaps.end());
  state.counters["block_frames"] = static_cast<double>(sizes[first]);
  state.counters["gap_median_ms"] = gaps[gaps.size() / 2];
  state.counters["gap_p95_ms"] = gaps[gaps.size() * 95 / 100];
  state.counters["gap_max_ms"] = gaps.back();
  const double seconds = static_cast<double>(times.back() - times[first]) / static_cast<double>(SDL_GetPerformanceFrequency());
  size_t frames = 0;
  for (size_t i = first + 1; i < sizes.size(); ++i) frames += sizes[i];
  state.counters["frames_per_s"] = static_cast<double>(frames) / seconds;
  state.counters["lost_frames"] = static_cast<double>(lost);
}
BENCHMARK(BM_CapturePace)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
