/*
 * Plays one beat on the headless backend and writes each presented frame as a numbered PNG, with a
 * matching row in frames.csv. Two callbacks cooperate: the animator's stores each frame's t, and
 * the backend's looks it up by frame number when the picture arrives.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <optional>

#include "app/program.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "platform/png_file.h"
#include "snapshot_writers.h"

bool writeBeatSnapshots(const SnapshotOptions& options) {
  const std::filesystem::path dir = options.outDir;
  HeadlessRun run{options.seed};
  // Optional because the animator can only be built inside the run; declared after run, it is
  // destroyed before it.
  std::optional<Animator> animator;
  if (run.run([&] { animator.emplace(startUp()); }).has_value()) return false;
  clearScreen();  // black since the brushes were made
  if (options.veil) animator->setVeilIndex(*options.veil);

  // Each drawn frame reports its t before it is presented; frames are written as they come so
  // that a long beat never has to be held in memory.
  std::vector<float> ts;
  animator->onFrame = [&](float t) { ts.push_back(t); };
  std::ofstream csv(dir / "frames.csv");
  csv << "frame,time,t\n";  // time: the virtual millisecond the frame was presented
  int frameNumber = 0;
  bool ok = static_cast<bool>(csv);
  run->keepFrames = false;
  run->onFrame = [&](const HeadlessBackend::Frame& frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%03d.png", frameNumber);
    const std::string path = (dir / name).string();
    if (!writePngRgb(path, frame.picture)) {
      std::fprintf(stderr, "kalvora-snapshot: cannot write %s\n", path.c_str());
      // The beat plays on after a failed picture, and its row is still written; only the final
      // result turns false.
      ok = false;
    }
    const float t = frameNumber < static_cast<int>(ts.size()) ? ts[frameNumber] : 0.0f;
    char line[96];
    // Nine significant digits are enough to restore a float exactly.
    std::snprintf(line, sizeof line, "%d,%d,%.9g\n", frameNumber, static_cast<int>(frame.time), t);
    csv << line;
    ++frameNumber;
    return false;
  };

  const std::optional<int> ended = run.run([&] {
    return animator->animateBeat({static_cast<uint8_t>(options.variety), static_cast<int32_t>(options.duration),
                           static_cast<uint8_t>(options.kind), static_cast<uint8_t>(options.brush)},
                          millisecs());
  });
  run->onFrame = nullptr;
  // Closing flushes the buffered rows, so the check of csv below also catches a late write
  // failure.
  csv.close();
  if (ended) {
    std::fprintf(stderr, "kalvora-snapshot: the beat ended the program (status %d)\n", *ended);
    return false;
  }
  if (!csv) {
    std::fprintf(stderr, "kalvora-snapshot: cannot write frames.csv\n");
    return false;
  }
  std::printf("%d frames\n", frameNumber);
  return ok;
}
