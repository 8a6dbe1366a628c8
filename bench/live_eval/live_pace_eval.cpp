// Live mode's beats on one sound file, in-process and faster than real time, with the capture
// delivering at PACE times the clock's speed (default 1, a sound card's): prints the start of
// every beat shown on the music, seconds on the capture timeline, one a line. With the pace that
// run.sh reports for SDL's disk driver it gives what the window showed.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "live/live_replay.h"
#include "stereo_file.h"

int main(int argc, char** argv) {
  const double pace = argc == 3 ? std::atof(argv[2]) : 1.0;
  if (argc < 2 || argc > 3 || !(pace > 0.1 && pace < 10)) {
    std::fprintf(stderr, "usage: %s SOUND_FILE [PACE]\n", argv[0]);
    return 2;
  }
  int rate = 0;
  const std::vector<int16_t> stereo = readStereo16(argv[1], rate);
  if (stereo.empty()) return 1;
  LiveBeats beats(0, rate);
  LiveReplay replay(beats, rate, pace);
  replay.feed(stereo, [](const ReplayedBeat& beat) {
    if (beat.onMusic) std::printf("%.6f\n", beat.time);
  });
  return 0;
}
