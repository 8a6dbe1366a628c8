// The analysis of a whole song, the bundled one (100 s): with its decoding, as kalvora-beats and
// `kalvora SONG` run it, and over samples already in memory, to tell the two costs apart.
// Real time over the reported time is how many times faster than real time the analysis runs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "analysis/song_schedule.h"
#include "audio/decoder.h"
#include "autoscript/song_file_schedule.h"

namespace {
const std::string songPath = std::string(KALVORA_MEDIA_DIR) + "/Morvane_-_01_-_Calling.ogg";

void DecodeAndAnalyse(benchmark::State& state) {
  for (auto _ : state) {
    ScheduleResult result = analyseSongFile(songPath);
    benchmark::DoNotOptimize(result.schedule.data());
  }
}
BENCHMARK(DecodeAndAnalyse)->Unit(benchmark::kMillisecond);

void AnalyseDecodedSamples(benchmark::State& state) {
  OpenedDecoder opened = openDecoder(songPath);
  Decoder& song = *opened.decoder;
  const auto channels = static_cast<size_t>(song.channels());
  std::vector<float> samples(16384 * channels);
  for (size_t at = 0;;) {
    const long n = song.read(samples.data() + at, static_cast<long>((samples.size() - at) / channels));
    if (n <= 0) {
      samples.resize(at);
      break;
    }
    at += static_cast<size_t>(n) * channels;
    if (samples.size() - at < 16384 * channels) samples.resize(samples.size() * 2);
  }
  constexpr size_t blockSamples = 16384;
  for (auto _ : state) {
    ScheduleMaker maker(song.rate());
    for (size_t at = 0; at < samples.size(); at += blockSamples * channels) {
      maker.pushInterleaved(std::span(samples).subspan(at, std::min(blockSamples * channels, samples.size() - at)), channels);
    }
    BeatSchedule schedule = maker.finish();
    benchmark::DoNotOptimize(schedule.data());
  }
  state.counters["song_seconds"] = static_cast<double>(samples.size() / channels) / song.rate();
}
BENCHMARK(AnalyseDecodedSamples)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
