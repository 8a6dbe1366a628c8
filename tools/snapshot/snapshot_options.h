#pragma once
// The command line of kalvora-snapshot.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SnapshotOptions {
  enum Mode { images, beat, icon } mode = images;
  std::string outDir;  // the icon's file in icon mode
  int32_t seed = 0;
  int kind = 0;
  int brush = 0;
  int32_t duration = 0;
  int variety = 0;
  std::optional<int> veil;
};

// nullopt (after telling why on stderr) when the arguments are not a valid command line.
std::optional<SnapshotOptions> parseSnapshotOptions(const std::vector<std::string>& args);

extern const char* const snapshotUsage;
