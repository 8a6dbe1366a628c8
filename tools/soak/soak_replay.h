#pragma once
// Replays a generated beat script through the real start-up, loader and player under the headless
// backend, with every frame drawn but none kept, and samples the resident memory once a virtual
// minute. The virtual clock starts shortly before it wraps, so the wrap falls inside the replay.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "animation/animator.h"
#include "app/beat_script.h"
#include "app/program.h"
#include "platform/clock.h"
#include "platform/headless/headless_backend.h"
#include "soak_script.h"

namespace soak {

struct Options {
  uint32_t seed = 1;
  int64_t lengthMs = 2 * 60 * 60 * 1000;
  std::string song;          // a small Ogg Vorbis file, placed beside the script
  int32_t startTime = 0;     // the virtual clock at start-up
};

struct Result {
  std::optional<int> status;  // set when the program ended instead of returning from the beats
  bool overran = false;       // the replay went on long past the end of its schedule
  int beats = 0;
  int64_t scheduleLength = 0;
  int32_t musicStart = 0;
  int64_t lateness = 0;  // the replay's end minus the final beat's start on the schedule, ms
  int frames = 0;
  size_t messages = 0;
  size_t soundCalls = 0;
  long startKib = 0;               // resident memory after start-up
  std::vector<long> minuteKib;     // resident memory at the end of each virtual minute
  long peakKib = 0;                // the process's highest resident memory
};

inline long residentKib() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

inline long peakResidentKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A scratch folder made the current directory, as the program's folder is when it runs.
class ProgramFolder {
 public:
  ProgramFolder() : previous_(std::filesystem::current_path()) {
    char pattern[] = "/tmp/kalvora-soak-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("no scratch folder");
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~ProgramFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

inline Result replay(const Options& options) {
  const Script script = makeScript(options.seed, options.lengthMs);
  Result result;
  result.beats = static_cast<int>(script.played.size());
  result.scheduleLength = script.scheduleLength;

  const std::filesystem::path song = std::filesystem::absolute(options.song);
  ProgramFolder folder;
  std::filesystem::create_directories("media");
  const std::string base = defaultScriptPath.substr(0, defaultScriptPath.size() - 7);
  std::filesystem::copy_file(song, base + ".ogg");
  {
    std::ofstream out(defaultScriptPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(script.bytes.data()), static_cast<std::streamsize>(script.bytes.size()));
  }

  HeadlessRun run(options.startTime);
  run->keepFrames = false;
  std::optional<Animator> animator;
  result.status = run.run([&] { animator.emplace(startUp()); });
  if (result.status) return result;
  result.startKib = residentKib();

  // Anything that plays far past the schedule (an enormous beat that was not skipped) would
  // replay for weeks: it is cut off from inside a frame and reported instead (status -2).
  struct CutOff {};
  const int64_t limit = script.scheduleLength + 60'000;
  std::optional<int32_t> musicStart;
  animator->onFrame = [&](float) {
    if (!musicStart) {
      if (run->soundCalls().empty()) return;
      musicStart = run->soundCalls().front().time;
    }
    const int64_t elapsed = static_cast<uint32_t>(elapsedMillis(*musicStart, run->clock()));
    while (static_cast<int64_t>(result.minuteKib.size() + 1) * 60'000 <= elapsed) {
      result.minuteKib.push_back(residentKib());
    }
    if (elapsed > limit) {
      result.overran = true;
      throw CutOff{};
    }
  };
  try {
    result.status = run.run([&] { return playBeats(*animator); });
  } catch (const CutOff&) {
    result.status = -2;
  }

  if (!run->soundCalls().empty()) {
    result.musicStart = run->soundCalls().front().time;
    const int32_t finalBeatStart =
        static_cast<int32_t>(static_cast<uint32_t>(result.musicStart) + static_cast<uint32_t>(script.scheduleLength));
    result.lateness = elapsedMillis(finalBeatStart, run->clock());
  }
  result.frames = run->presentCount();
  result.messages = run->messages().size();
  result.soundCalls = run->soundCalls().size();
  result.peakKib = peakResidentKib();
  for (long kib : result.minuteKib) result.peakKib = std::max(result.peakKib, kib);
  return result;
}

}  // namespace soak
