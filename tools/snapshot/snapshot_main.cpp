// kalvora-snapshot: runs the program's start-up under the headless backend and writes what it
// made (the veils, the wait message, the brushes, the palette), or every frame of one beat, as PNG
// files, so the pictures can be looked at and compared without a window.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "snapshot_options.h"
#include "snapshot_writers.h"

int main(int argc, char** argv) {
  std::optional<SnapshotOptions> options = parseSnapshotOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) {
    std::fputs(snapshotUsage, stderr);
    return 2;
  }
  std::error_code error;
  std::filesystem::create_directories(options->outDir, error);
  if (error) {
    std::fprintf(stderr, "kalvora-snapshot: cannot make %s: %s\n", options->outDir.c_str(),
                 error.message().c_str());
    return 1;
  }
  const bool written = options->mode == SnapshotOptions::images ? writeImageSnapshots(*options)
                                                                : writeBeatSnapshots(*options);
  return written ? 0 : 1;
}
