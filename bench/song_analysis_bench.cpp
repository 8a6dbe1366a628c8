// The analysis of a whole song, the bundled one (100 s): with its decoding, as kalvora-beats and
// `kalvora SONG` run it, and over samples already in memory, to tell the two costs apart.
// Real time over the reported time is how many times faster than real time the analysis runs.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "analysis/song_schedule.h"
#include "autoscript/sndfile_song.h"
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
  SndfileSong song(songPath);
  std::vector<float> samples;
  std::vector<float> block(16384);
  while (size_t n = song.readMono(block)) samples.insert(samples.end(), block.begin(), block.begin() + n);
  for (auto _ : state) {
    ScheduleMaker maker(song.sampleRate());
    for (size_t at = 0; at < samples.size(); at += block.size()) {
      maker.push(std::span(samples).subspan(at, std::min(block.size(), samples.size() - at)));
    }
    BeatSchedule schedule = maker.finish();
    benchmark::DoNotOptimize(schedule.data());
  }
  state.counters["song_seconds"] = static_cast<double>(samples.size()) / song.sampleRate();
}
BENCHMARK(AnalyseDecodedSamples)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
