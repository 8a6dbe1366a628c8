/*
 * Runs one video export from the terminal and turns its outcome into messages on stderr and an
 * exit status. The container is worked out from the output name and the crf checked against it
 * before signals are caught or any export work begins. During the export a signal handler only
 * raises a shared flag, which is handed to exportVideo together with an optional progress
 * callback. The report that comes back then decides the closing line and the status.
 */
#include "export/export_command.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "export/export_video.h"

namespace {
// Shared by the signal handler and the export. Nothing here sets it back to false, so a request
// holds for the rest of the process.
std::atomic<bool> stopRequested{false};

// Does no more than set the flag, because very little may be done inside a signal handler; the
// printing is left to runExportCommand once exportVideo has returned.
extern "C" void requestStop(int) { stopRequested = true; }

// Rounds to the nearest second before splitting, so that 59.6 becomes 60 and prints as 1:00, never
// as 0:60.
std::string minutesAndSeconds(double seconds) {
  const long whole = static_cast<long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

// Redrawn in place at most a few times a second; only on a terminal.
class ProgressBar {
 public:
  ProgressBar() : start_(std::chrono::steady_clock::now()) {}

  // Expects done to be no greater than total, since the dots fill whatever width the # signs
  // leave.
  void show(int64_t done, int64_t total) {
    const auto now = std::chrono::steady_clock::now();
    // The last call, with done equal to total, gets past the time limit, so the bar does not stay
    // short of 100%.
    if (done < total && now - lastShown_ < std::chrono::milliseconds(200)) return;
    lastShown_ = now;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    // A total of 0 counts as finished, which also avoids dividing by it.
    const double fraction = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
    constexpr int width = 30;
    const int filled = static_cast<int>(fraction * width);
    std::string bar = std::string(static_cast<size_t>(filled), '#') + std::string(static_cast<size_t>(width - filled), '.');
    // Assumes the rest goes at the average pace so far: a quarter done after 10 s gives 10 * 0.75
    // / 0.25 = 30 s left. At fraction 0 there is no pace to go by, hence the question mark.
    std::string left = fraction > 0 ? minutesAndSeconds(elapsed * (1 - fraction) / fraction) : "?";
    std::fprintf(stderr, "\r[%s] %3d%%  %s elapsed, %s left ", bar.c_str(), static_cast<int>(fraction * 100),
                 minutesAndSeconds(elapsed).c_str(), left.c_str());
    shown_ = true;
  }
  void end() {
    // The bar leaves the cursor on its own line; if it was never drawn, no stray empty line is
    // printed.
    if (shown_) std::fputc('\n', stderr);
  }

 private:
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point lastShown_{};
  bool shown_ = false;
};

// What was made, in one line: the size of the file and of its stream of pictures per second,
// which is what a user weighs a --quality against.
void printWritten(const std::string& out, const ExportReport& report) {
  // Keeps the division below from meeting zero when the report gives no length.
  const double seconds = std::max(report.seconds, 1e-3);
  // The factor from bytes to Mbit/s: 10,000,000 bytes over 40 s give 10,000,000 * 8e-6 / 40 = 2
  // Mbit/s.
  const double megabits = 8e-6 / seconds;
  std::fprintf(stderr, "kalvora: wrote %s: %s, %.1f MB, %.2f Mbit/s (the picture %.2f Mbit/s at crf %d)\n",
               out.c_str(), minutesAndSeconds(report.seconds).c_str(), static_cast<double>(report.fileBytes) / 1e6,
               static_cast<double>(report.fileBytes) * megabits, static_cast<double>(report.videoBytes) * megabits,
               report.crf);
}

// KALVORA_EXPORT_TIMES=1: where the time went, on stderr.
void printTimes(const ExportReport& report) {
  const ExportTimes& t = report.times;
  // The thread's total includes converting and waiting, so both come off: 10 s in all with 2 s
  // converting and 3 s waiting leave 5 s of drawing.
  const double drawing = t.drawing.total - t.drawing.converting - t.drawing.waiting;
  std::fprintf(stderr,
               "export times: %lld frames in %.2f s wall\n"
               "  drawing thread:  drawing %.2f s, colour conversion %.2f s, waiting for the encoder %.2f s\n"
               "  encoding thread: scaling %.2f s, video encoder %.2f s, sound %.2f s, "
               "waiting for pictures %.2f s\n",
               static_cast<long long>(report.frames), t.wall, drawing, t.drawing.converting, t.drawing.waiting,
               t.encoding.scaling, t.encoding.video, t.encoding.audio, t.encoderIdle);
}
}  // namespace

int runExportCommand(const ExportOptions& options) {
  const std::optional<Container> container = containerFor(options.out);
  if (!container) {
    std::fprintf(stderr, "kalvora: cannot tell the video format from '%s': name it .mp4, .webm or .mkv\n",
                 options.out.c_str());
    return 2;
  }
  // Only the upper end is tested here; parseExportOptions has already turned negative numbers
  // away.
  if (options.crf && *options.crf > largestCrf(*container)) {
    std::fprintf(stderr, "kalvora: --crf takes a whole number from 0 to %d for %s, not '%d'\n", largestCrf(*container),
                 std::filesystem::path(options.out).extension().c_str(), *options.crf);
    return 2;
  }

  std::signal(SIGINT, requestStop);
  std::signal(SIGTERM, requestStop);
  ProgressBar bar;
  ExportProgress progress;
  // Off a terminal the callback stays empty, so the bar is never drawn and end() prints nothing.
  // The callback refers to bar, which therefore has to outlive the export.
  if (isatty(STDERR_FILENO)) progress = [&](int64_t done, int64_t total) { bar.show(done, total); };
  const ExportReport report = exportVideo(options, stopRequested, progress);
  bar.end();

  const char* times = std::getenv("KALVORA_EXPORT_TIMES");
  // Comes before the result is looked at, so the times are printed for stopped and failed exports
  // too.
  if (times && std::string(times) == "1") printTimes(report);
  switch (report.result) {
    case ExportReport::Result::written:
      printWritten(options.out, report);
      return 0;
    case ExportReport::Result::stopped:
      std::fputs("kalvora: export stopped, nothing written\n", stderr);
      // 128 plus 2, the number of SIGINT, as shells report it; an export stopped by SIGTERM gives
      // the same status.
      return 130;
    case ExportReport::Result::failed: break;
  }
  std::fprintf(stderr, "kalvora: %s\n", report.error.c_str());
  return 1;
}
