// Our tracker on one sound file: prints the beat times in seconds, one per line.
#include <cstdio>
#include <memory>

#include "analysis/beat_tracker.h"
#include "mono_blocks.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SOUND_FILE\n", argv[0]);
    return 2;
  }
  std::unique_ptr<BeatTracker> tracker;
  const double rate = forEachMonoBlock(
      argv[1], [&](double sampleRate) { tracker = std::make_unique<BeatTracker>(sampleRate); },
      [&](std::span<const float> block) { tracker->push(block); });
  if (rate == 0) return 1;
  for (double beat : tracker->finish().beats) std::printf("%.6f\n", beat);
  return 0;
}
