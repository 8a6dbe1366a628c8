// Live mode's beats on one sound file, in-process and faster than real time (see live_replay.h):
// prints the start of every beat shown on the music, seconds on the capture timeline, one a line.
#include <cstdio>
#include <vector>

#include "live/live_replay.h"
#include "mono_blocks.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SOUND_FILE\n", argv[0]);
    return 2;
  }
  std::vector<float> mono;
  const double rate = forEachMonoBlock(
      argv[1], [](double) {}, [&](std::span<const float> block) { mono.insert(mono.end(), block.begin(), block.end()); });
  if (rate == 0) return 1;
  for (double beat : beatsOnMusic(replayLive(mono, rate))) std::printf("%.6f\n", beat);
  return 0;
}
