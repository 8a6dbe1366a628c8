#include "player/beat_timing_log.h"

#include <cstdio>
#include <string>

#include "platform/start_folder.h"

namespace {
std::FILE* openLog() {
  const std::string path = fileNamedBy("KALVORA_BEAT_LOG");
  if (path.empty()) return nullptr;
  std::FILE* file = std::fopen(path.c_str(), "w");
  // Line by line, so that the lines of a run ended by Escape are all there.
  if (file != nullptr) std::setvbuf(file, nullptr, _IOLBF, 256);
  return file;
}
}  // namespace

void logBeatStart(int32_t index, int32_t beatStart, int32_t expected, int32_t entered) {
  static std::FILE* const file = openLog();
  if (file == nullptr) return;
  std::fprintf(file, "%d,%d,%d,%d\n", index, beatStart, expected, entered);
}
