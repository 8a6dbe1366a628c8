// kalvora-snapshot: runs the program's start-up under the headless backend and writes what it
// made (the veils, the wait message, the brushes, the palette), every frame of one beat, or the
// program's icon, as PNG files, so the pictures can be looked at and compared without a window.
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
  const bool icon = options->mode == SnapshotOptions::icon;
  const std::filesystem::path folder =
      icon ? std::filesystem::path(options->outDir).parent_path() : std::filesystem::path(options->outDir);
  std::error_code error;
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "kalvora-snapshot: cannot make %s: %s\n", folder.c_str(), error.message().c_str());
    return 1;
  }
  bool written = false;
  switch (options->mode) {
    case SnapshotOptions::images: written = writeImageSnapshots(*options); break;
    case SnapshotOptions::beat: written = writeBeatSnapshots(*options); break;
    case SnapshotOptions::icon: written = writeIcon(*options); break;
  }
  return written ? 0 : 1;
}
