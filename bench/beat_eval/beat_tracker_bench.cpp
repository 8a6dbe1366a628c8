// The beat tracker's speed on a four-minute signal: the whole analysis, and its onset front end
// alone. "realtime" is seconds of music analysed per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysis/beat_tracker.h"
#include "analysis/onset_envelope.h"

namespace {

constexpr double rate = 44100, seconds = 240;

// Kick-like thumps on a drifting beat, noise bursts between them and a held chord: enough
// structure that every stage of the tracker has work to do.
const std::vector<float>& song() {
  static const std::vector<float> samples = [] {
    std::vector<float> s(static_cast<size_t>(rate * seconds));
    std::mt19937 generator(3);
    std::uniform_real_distribution<float> noise(-1, 1);
    double beat = 0.2;
    for (size_t i = 0; i < s.size(); ++i) {
      const double t = i / rate;
      s[i] = 0.05f * static_cast<float>(std::sin(2 * M_PI * 220 * t) + std::sin(2 * M_PI * 277 * t));
    }
    while (beat < seconds) {
      const double period = 60.0 / (118 + 6 * std::sin(beat / 20));
      const auto kick = static_cast<size_t>(beat * rate);
      const auto snare = static_cast<size_t>((beat + period / 2) * rate);
      for (size_t i = 0; i < 8000; ++i) {
        const double t = i / rate;
        if (kick + i < s.size())
          s[kick + i] += 0.6f * static_cast<float>(std::exp(-t * 30) * std::sin(2 * M_PI * 60 * t));
        if (snare + i < s.size()) s[snare + i] += 0.1f * noise(generator) * static_cast<float>(std::exp(-t * 60));
      }
      beat += period;
    }
    return s;
  }();
  return samples;
}

void streamed(benchmark::State& state, auto analyse) {
  const auto& samples = song();
  for (auto _ : state) benchmark::DoNotOptimize(analyse(samples));
  state.counters["realtime"] =
      benchmark::Counter(seconds * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_TrackBeats(benchmark::State& state) {
  streamed(state, [](const std::vector<float>& samples) {
    BeatTracker tracker(rate);
    for (size_t i = 0; i < samples.size(); i += 4096)
      tracker.push(std::span(samples).subspan(i, std::min<size_t>(4096, samples.size() - i)));
    return tracker.finish().beats.size();
  });
}
BENCHMARK(BM_TrackBeats)->Unit(benchmark::kMillisecond);

void BM_OnsetEnvelope(benchmark::State& state) {
  streamed(state, [](const std::vector<float>& samples) {
    OnsetEnvelope onset(rate);
    onset.push(samples);
    return onset.strength().size();
  });
}
BENCHMARK(BM_OnsetEnvelope)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
