// The sound path: decoding a song, the mixer's work per device buffer, and the latency from
// starting a channel to its first samples reaching the device (SDL's dummy audio driver, which
// paces its callback like a sound card; run with SDL_AUDIODRIVER=dummy or a real device).
//   SDL_AUDIODRIVER=dummy xvfb-run -a build/bin/sound_bench   (figures are in the counters)
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <thread>

#include "../tests/platform/ogg_encode.h"
#include "audio/ogg_decode.h"
#include "audio/audio_mixer.h"
#include "platform/sdl/audio_output.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/clock.h"

namespace {

const std::vector<uint8_t>& tenSecondSong() {
  static const std::vector<uint8_t> bytes = oggtest::encode(44100, 2, 441000, [](int c, long f) {
    return 0.3f * static_cast<float>(std::sin(f * (c == 0 ? 0.0627 : 0.0411)));
  });
  return bytes;
}

SoundPtr decodedSong() {
  static SoundPtr song = [] {
    auto s = decodeOggVorbis(tenSecondSong().data(), tenSecondSong().size());
    return std::make_shared<const Sound>(std::move(*s));
  }();
  return song;
}

// Ten seconds of 44.1 kHz stereo, about 90 kB of Ogg Vorbis.
void BM_DecodeTenSecondSong(benchmark::State& state) {
  for (auto _ : state) {
    auto sound = decodeOggVorbis(tenSecondSong().data(), tenSecondSong().size());
    benchmark::DoNotOptimize(sound);
  }
  state.counters["song_s_per_s"] = benchmark::Counter(10.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeTenSecondSong)->Unit(benchmark::kMillisecond);

// One 512-frame device buffer; arg 0: same rate (44.1 kHz), 1: resampled to 48 kHz.
void BM_MixDeviceBuffer(benchmark::State& state) {
  bool resample = state.range(0) == 1;
  AudioMixer mixer(resample ? 48000 : 44100, 2);
  std::vector<int16_t> out(512 * 2);
  mixer.start(decodedSong(), false);
  long mixed = 0;
  for (auto _ : state) {
    if (mixer.playingCount() == 0) mixer.start(decodedSong(), false);
    mixer.mix(out.data(), 512);
    mixed += 512;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(mixed), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixDeviceBuffer)->Arg(0)->Arg(1);

// From starting a channel to the end of the audio callback that first hands its samples to the
// device. The device is opened before timing; its buffer adds buffer / rate on top.
void BM_StartToFirstSamplesAtTheDevice(benchmark::State& state) {
  AudioOutput output;
  output.start(nullptr, true);  // opens the device
  if (output.silent()) {
    state.SkipWithError("no audio device (try SDL_AUDIODRIVER=dummy)");
    return;
  }
  auto song = decodedSong();
  std::vector<double> latencies;
  std::mt19937 random(7);
  for (auto _ : state) {
    state.PauseTiming();
    // Starts fall anywhere in the device's cycle, as a program's do, not right after a callback.
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 15000)(random)));
    double before = output.lastLatencyMs();
    state.ResumeTiming();
    output.start(song, false);
    while (output.lastLatencyMs() == before) std::this_thread::sleep_for(std::chrono::microseconds(100));
    latencies.push_back(output.lastLatencyMs());
  }
  std::sort(latencies.begin(), latencies.end());
  state.counters["latency_ms_median"] = latencies[latencies.size() / 2];
  state.counters["latency_ms_max"] = latencies.back();
  state.counters["buffer_frames"] = output.deviceSpec().samples;
  state.counters["device_rate"] = output.deviceSpec().freq;
  output.close();
}
BENCHMARK(BM_StartToFirstSamplesAtTheDevice)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

// How late the desktop's sleepUntil returns, in whole clock milliseconds after its target, while
// it keeps the window's events flowing (needs a display; skipped without one).
void BM_DesktopSleepUntilLateness(benchmark::State& state) {
  static SdlBackend* desktop = nullptr;
  if (desktop == nullptr) {
    auto made = std::make_unique<SdlBackend>();
    if (!made->start() || !made->openWindow(64, 64, "Kalvora bench")) {
      state.SkipWithError("no display");
      return;
    }
    desktop = made.release();
  }
  const int32_t wait = static_cast<int32_t>(state.range(0));
  std::vector<int32_t> late;
  for (auto _ : state) {
    int32_t target = desktop->clock() + wait;
    desktop->sleepUntil(target);
    late.push_back(elapsedMillis(target, desktop->clock()));
  }
  std::sort(late.begin(), late.end());
  state.counters["late_ms_median"] = late[late.size() / 2];
  state.counters["late_ms_p99"] = late[late.size() * 99 / 100];
  state.counters["late_ms_max"] = late.back();
}
BENCHMARK(BM_DesktopSleepUntilLateness)->Arg(1)->Arg(16)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
