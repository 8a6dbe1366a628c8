// kalvora-soak [--minutes N] [--seed S] [--start MS] [--song FILE.ogg]: replays N virtual minutes
// (120 unless told) of a generated beat script, the virtual clock starting at MS (just under a
// minute before it wraps unless told), and prints the resident memory after start-up, after the
// first and the last virtual minute and at its peak, the frames drawn, how the replay's end matched the
// schedule, and the wall time it took. Exit status 0 when the beats played to their end on time.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "soak_replay.h"

namespace {
bool parseWhole(const char* text, long long low, long long high, long long& value) {
  const char* end = text + std::strlen(text);
  auto [rest, error] = std::from_chars(text, end, value);
  return error == std::errc() && rest == end && value >= low && value <= high;
}
}  // namespace

int main(int argc, char** argv) {
  soak::Options options;
  options.song = KALVORA_SOAK_SONG;
  // Just under a minute before the clock wraps, so the wrap comes early in every replay.
  options.startTime = INT32_MAX - 50'000;
  for (int i = 1; i < argc; i += 2) {
    const std::string name = argv[i];
    long long value = 0;
    const bool hasValue = i + 1 < argc;
    if (name == "--minutes" && hasValue && parseWhole(argv[i + 1], 1, 24 * 60, value)) {
      options.lengthMs = value * 60'000;
    } else if (name == "--seed" && hasValue && parseWhole(argv[i + 1], 0, UINT32_MAX, value)) {
      options.seed = static_cast<uint32_t>(value);
    } else if (name == "--start" && hasValue && parseWhole(argv[i + 1], INT32_MIN, INT32_MAX, value)) {
      options.startTime = static_cast<int32_t>(value);
    } else if (name == "--song" && hasValue) {
      options.song = argv[i + 1];
    } else {
      std::fputs("usage: kalvora-soak [--minutes 1..1440] [--seed N] [--start MS] [--song FILE.ogg]\n", stderr);
      return 2;
    }
  }

  const auto wallStart = std::chrono::steady_clock::now();
  const soak::Result result = soak::replay(options);
  const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  std::printf("beats played:        %d (schedule %.1f virtual minutes)\n", result.beats,
              static_cast<double>(result.scheduleLength) / 60'000.0);
  std::printf("frames presented:    %d\n", result.frames);
  std::printf("message boxes:       %zu, sound calls: %zu\n", result.messages, result.soundCalls);
  std::printf("end after schedule:  %lld ms\n", static_cast<long long>(result.lateness));
  std::printf("RSS after start-up:  %ld KiB\n", result.startKib);
  if (!result.minuteKib.empty()) {
    std::printf("RSS minute 1:        %ld KiB\n", result.minuteKib.front());
    std::printf("RSS minute %-3zu       %ld KiB\n", result.minuteKib.size(), result.minuteKib.back());
    long highest = 0;
    for (long kib : result.minuteKib) highest = std::max(highest, kib);
    std::printf("RSS highest sample:  %ld KiB\n", highest);
    std::printf("RSS every 10 min:   ");
    for (size_t minute = 10; minute <= result.minuteKib.size(); minute += 10) {
      std::printf(" %ld", result.minuteKib[minute - 1]);
    }
    std::printf(" KiB\n");
  }
  std::printf("RSS peak (process):  %ld KiB\n", result.peakKib);
  std::printf("wall time:           %.1f s\n", wallSeconds);

  if (result.overran) {
    std::fputs("kalvora-soak: the replay ran far past its schedule and was cut off\n", stderr);
    return 1;
  }
  if (result.status) {
    std::fprintf(stderr, "kalvora-soak: the program ended with status %d\n", *result.status);
    return 1;
  }
  // The closing beat ends at most two frames after the schedule.
  if (result.lateness < 0 || result.lateness > 34) {
    std::fputs("kalvora-soak: the beats drifted from the schedule\n", stderr);
    return 1;
  }
  return 0;
}
