// Live mode's capture and tracking over a long stretch of music, at full speed: a piece played
// again and again through LiveBeats (the capture path's blocks, the frame loop's questions) for
// MINUTES of audio (default 60). Prints the resident memory (VmRSS from /proc/self/status) before
// the first block, after the first minute and every ten minutes, and the processor time per
// second of audio: memory that grows with the time listened shows as a rise between the lines
// after the first minute.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "live/live_replay.h"
#include "stereo_file.h"

namespace {
long residentKiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

double processorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
  const std::string path =
      argc >= 2 ? argv[1] : std::string(KALVORA_MEDIA_DIR) + "/Morvane_-_01_-_Calling.ogg";
  const int minutes = argc >= 3 ? std::atoi(argv[2]) : 60;
  if (argc > 3 || minutes < 1) {
    std::fprintf(stderr, "usage: %s [SOUND_FILE] [MINUTES]\n", argv[0]);
    return 2;
  }
  int rate = 0;
  const std::vector<int16_t> stereo = readStereo16(path, rate);
  if (stereo.empty()) return 1;
  LiveBeats beats(0, rate);
  LiveReplay replay(beats, rate, 1.0);
  std::printf("minute 0: %ld KiB resident\n", residentKiB());
  const double startCpu = processorSeconds();
  // One minute of the piece (looped) at a time, so that the lines fall on whole minutes.
  const size_t minuteFrames = static_cast<size_t>(rate) * 60;
  const size_t pieceFrames = stereo.size() / 2;
  size_t at = 0, shown = 0;
  std::vector<int16_t> minute(2 * minuteFrames);
  for (int m = 1; m <= minutes; ++m) {
    for (size_t f = 0; f < minuteFrames; ++f, at = (at + 1) % pieceFrames) {
      minute[2 * f] = stereo[2 * at];
      minute[2 * f + 1] = stereo[2 * at + 1];
    }
    replay.feed(minute, [&](const ReplayedBeat& beat) { shown += beat.onMusic; });
    if (m == 1 || m % 10 == 0 || m == minutes) {
      std::printf("minute %d: %ld KiB resident\n", m, residentKiB());
      std::fflush(stdout);
    }
  }
  const double cpu = processorSeconds() - startCpu;
  std::printf("%d min of audio, %zu beats shown on the music: %.1f s of processor time, %.2f%% of a core\n",
              minutes, shown, cpu, 100.0 * cpu / (minutes * 60.0));
  return 0;
}
