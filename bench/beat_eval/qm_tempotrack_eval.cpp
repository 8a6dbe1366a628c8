// The QM DSP library's beat tracker on one sound file, in its usual pipeline: the complex-domain
// onset detection function (hop of 11.61 ms, window twice that), then TempoTrackV2's beat period
// and beats with their default settings. Prints the beat times in seconds, one per line.
#include <qm-dsp/dsp/onsets/DetectionFunction.h>
#include <qm-dsp/dsp/tempotracking/TempoTrackV2.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "mono_blocks.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SOUND_FILE\n", argv[0]);
    return 2;
  }
  DFConfig config{};
  std::unique_ptr<DetectionFunction> detection;
  std::vector<double> frame, df;
  size_t filled = 0;
  const double rate = forEachMonoBlock(
      argv[1],
      [&](double sampleRate) {
        config.stepSize = static_cast<unsigned>(std::lround(sampleRate * 0.01161));
        config.frameLength = 2 * config.stepSize;
        config.DFType = DF_COMPLEXSD;
        config.dbRise = 3;
        config.adaptiveWhitening = false;
        config.whiteningRelaxCoeff = -1;
        config.whiteningFloor = -1;
        detection = std::make_unique<DetectionFunction>(config);
        frame.assign(config.frameLength, 0.0);
      },
      [&](std::span<const float> block) {
        for (float s : block) {
          frame[filled++] = s;
          if (filled == frame.size()) {
            df.push_back(detection->processTimeDomain(frame.data()));
            std::copy(frame.begin() + config.stepSize, frame.end(), frame.begin());
            filled -= config.stepSize;
          }
        }
      });
  if (rate == 0) return 1;
  // As the library's own plugin does: drop the first two values and the silent tail.
  while (!df.empty() && df.back() <= 0) df.pop_back();
  if (df.size() <= 2) return 0;
  df.erase(df.begin(), df.begin() + 2);
  std::vector<double> periods(df.size(), 0.0), tempi, beats;
  TempoTrackV2 tracker(static_cast<float>(rate), config.stepSize);
  tracker.calculateBeatPeriod(df, periods, tempi);
  tracker.calculateBeats(df, periods, beats);
  for (double b : beats) std::printf("%.6f\n", (b + 2) * config.stepSize / rate);
  return 0;
}
