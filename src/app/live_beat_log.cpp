/*
 * Opens the log once, at construction; without a file `file_` stays null and write does nothing,
 * so callers need no check.
 */
#include "app/live_beat_log.h"

#include <cmath>
#include <string>

#include "platform/start_folder.h"

LiveBeatLog::LiveBeatLog() {
  const std::string path = fileNamedBy("KALVORA_LIVE_LOG");
  if (path.empty()) return;
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) {
    std::fprintf(stderr, "kalvora: cannot write the live log '%s'; going on without it\n", path.c_str());
    return;
  }
  // Has to precede the first output, as setvbuf is only valid on an unused stream.
  std::setvbuf(file_, nullptr, _IOLBF, 256);
}

LiveBeatLog::~LiveBeatLog() {
  if (file_ != nullptr) std::fclose(file_);
}

void LiveBeatLog::write(double captureMillis) {
  if (file_ == nullptr) return;
  std::fprintf(file_, "%lld,%lld\n", static_cast<long long>(index_++), std::llround(captureMillis));
}
