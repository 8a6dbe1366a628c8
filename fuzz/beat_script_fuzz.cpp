// Any bytes as a beat script, loaded beside a short real song under the headless backend. The
// load ends either in the read error (status -1, the music not started) or in beat arrays that
// hold exactly the records of the last block, and never sets aside more room than the file's
// records could fill.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/beat_script.h"
#include "platform/headless/headless_backend.h"

namespace {
// The loader looks for the music at the script's path without its last 7 characters, plus ".ogg".
const char* const scriptName = "fuzz.script";
const char* const musicName = "fuzz.ogg";
const char* const song = KALVORA_FUZZ_CORPUS "/ogg/mono_8000hz_300ms.ogg";
std::filesystem::path scratch;

void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "beat script fuzz: %s\n", what);
  std::abort();
}

void writeScript(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(scriptName, "wb");
  check(file != nullptr, "cannot write the script");
  check(size == 0 || std::fwrite(data, 1, size, file) == size, "cannot write the script");
  check(std::fclose(file) == 0, "cannot write the script");
}

void removeScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/kalvora-fuzz-XXXXXX";
  check(mkdtemp(pattern) != nullptr, "no scratch folder");
  scratch = pattern;
  std::atexit(removeScratch);
  std::filesystem::copy_file(song, scratch / musicName);
  std::filesystem::current_path(scratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  writeScript(data, size);
  beatCount = 0;
  beatVariety = {};
  beatDurations = {};
  beatPaintings = {};
  beatBrushes = {};

  HeadlessRun run;
  std::optional<int> status = run.run([] { loadBeatScript(scriptName); });

  check(run->messages().empty() && run->fileRequests().empty(), "a dialog with the music beside the script");
  const size_t records = beatDurations.size();
  check(beatVariety.size() == records && beatPaintings.size() == records && beatBrushes.size() == records,
        "beat arrays of different lengths");
  if (status) {
    check(*status == -1, "ended with a status other than the read error");
    check(run->soundCalls().empty(), "the music started after a read error");
  } else {
    check(static_cast<int64_t>(records) == std::max<int32_t>(beatCount, 0), "beatCount does not match the arrays");
    check(run->soundCalls().size() == 1, "the music did not start once");
  }
  // Every element set aside must be backed by a record in the file (vectors may double).
  const size_t room = 2 * (size / 7) + 16;
  check(beatVariety.capacity() <= room && beatDurations.capacity() <= room && beatPaintings.capacity() <= room &&
            beatBrushes.capacity() <= room,
        "more room set aside than the file's records can fill");
  return 0;
}
