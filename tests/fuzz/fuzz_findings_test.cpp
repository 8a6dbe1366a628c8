// Replays the fuzzers' seeds and every input they found a fault with (fuzz/regress/), through the
// same checks the fuzz targets make, so a fixed fault stays fixed in the normal suite.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <cstdlib>

#include "../../fuzz/command_line_checks.h"
#include "../../fuzz/load_checks.h"
#include "app/program_files.h"

namespace {
// Runs stored input files through check functions that describe a fault as text, where an empty
// string means the input passed. The tests list the files of a kind through `inputs`, read them
// whole as bytes and hand over pointer and size, as a fuzz target would. Checks that need a
// working folder get a scratch one, and one test also redirects the cache through the environment
// and puts it back at its end. The last test takes fixed seed names instead and compares what they
// decode to with known figures.
const std::filesystem::path fuzzDir = std::filesystem::path(KALVORA_TEST_DATA_DIR) / ".." / "fuzz";

// The files of fuzz/corpus/<kind> and fuzz/regress/<kind>, in a fixed order.
std::vector<std::filesystem::path> inputs(const std::string& kind) {
  std::vector<std::filesystem::path> found;
  for (const char* folder : {"corpus", "regress"}) {
    std::filesystem::path dir = fuzzDir / folder / kind;
    // A kind may lack either folder; without this skip the directory iterator would throw on the
    // missing one.
    if (!std::filesystem::is_directory(dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.is_regular_file()) found.push_back(entry.path());
    }
  }
  // Directory iteration has no specified order. Sorting whole paths also puts the corpus files
  // ahead of the regress ones.
  std::sort(found.begin(), found.end());
  return found;
}
}  // namespace

TEST(FuzzFindings, BeatScriptsEndInTheReadErrorOrInTheirLastBlock) {
  const auto scripts = inputs("beat_script");
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(scripts.empty()) << "no seeds under " << fuzzDir;
  ScratchFolder folder;
  const std::string here = std::filesystem::current_path().string();
  writeFile(folder / loadchecks::musicName, readFile((fuzzDir / "corpus/ogg/mono_8000hz_300ms.ogg").string()));
  for (const auto& path : scripts) {
    // Names the file in a failure; the expectation below does not stop the loop, so one run
    // reports every failing input.
    SCOPED_TRACE(path.string());
    Bytes script = readFile(path.string());
    testing::internal::CaptureStderr();  // the read error's message
    std::string fault = loadchecks::beatScriptFault(here, script.data(), script.size());
    // Ends the capture and drops its text. GoogleTest allows one stderr capture at a time, so it
    // must end before the next pass starts another.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fault, "");
  }
}

TEST(FuzzFindings, OggFilesDecodeToNothingOrToASoundTheyCanHold) {
  const auto files = inputs("ogg");
  ASSERT_FALSE(files.empty()) << "no seeds under " << fuzzDir;
  for (const auto& path : files) {
    SCOPED_TRACE(path.string());
    Bytes bytes = readFile(path.string());
    EXPECT_EQ(loadchecks::oggDecodeFault(bytes.data(), bytes.size()), "");
  }
}

TEST(FuzzFindings, SongFilesAreRefusedWithAReasonOrDecodeSoundly) {
  const auto files = inputs("audio");
  ASSERT_FALSE(files.empty()) << "no seeds under " << fuzzDir;
  ScratchFolder folder;
  const std::string here = std::filesystem::current_path().string();
  for (const auto& path : files) {
    SCOPED_TRACE(path.string());
    Bytes bytes = readFile(path.string());
    EXPECT_EQ(loadchecks::audioFileFault(here, bytes.data(), bytes.size()), "");
  }
  // The seeds are songs, not refusals, so that the fuzzer starts inside each format.
  for (const auto& path : inputs("audio")) {
    // Keeps corpus/audio/x and skips regress/audio/x, whose grandparent folder is "regress": a
    // regression input may rightly be refused.
    if (path.parent_path().filename() != "audio" || path.parent_path().parent_path().filename() != "corpus") continue;
    EXPECT_TRUE(openDecoder(path.string()).decoder) << path;
  }
}

TEST(FuzzFindings, CommandLinesAreGoodByEachProgramsRulesOrOneNamedMessage) {
  const auto lines = inputs("command_line");
  ASSERT_FALSE(lines.empty()) << "no seeds under " << fuzzDir;
  for (const auto& path : lines) {
    SCOPED_TRACE(path.string());
    Bytes bytes = readFile(path.string());
    EXPECT_EQ(commandlinechecks::commandLineFault(bytes.data(), bytes.size()), "");
  }
}

TEST(FuzzFindings, CacheEntriesAndTheSongOpenerGiveAGoodSongItsSchedule) {
  ScratchFolder folder;
  const std::string here = std::filesystem::current_path().string();
  const char* cacheHome = std::getenv("XDG_CACHE_HOME");
  // Copied before `setenv`, which may invalidate the pointer from `getenv`. Afterwards `cacheHome`
  // is only compared with null.
  const std::string previousCache = cacheHome != nullptr ? cacheHome : "";
  setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
  writeFile(folder / loadchecks::musicName, readFile((fuzzDir / "corpus/ogg/mono_8000hz_300ms.ogg").string()));
  // The beat script inputs serve a second time here, as the bytes of cache entries.
  for (const auto& path : inputs("beat_script")) {
    SCOPED_TRACE(path.string());
    Bytes bytes = readFile(path.string());
    EXPECT_EQ(loadchecks::cacheEntryFault(here, bytes.data(), bytes.size()), "");
  }
  const auto opened = inputs("song_opener");
  ASSERT_FALSE(opened.empty()) << "no seeds under " << fuzzDir;
  for (const auto& path : opened) {
    SCOPED_TRACE(path.string());
    Bytes bytes = readFile(path.string());
    testing::internal::CaptureStderr();  // a damaged script's line
    EXPECT_EQ(loadchecks::songOpenerFault(here, bytes.data(), bytes.size()), "");
    testing::internal::GetCapturedStderr();
  }
  // An unset variable is removed again, not set to "", which would leave it defined.
  if (cacheHome != nullptr) setenv("XDG_CACHE_HOME", previousCache.c_str(), 1);
  else unsetenv("XDG_CACHE_HOME");
}

TEST(FuzzFindings, OggSeedsAreTheSongsTheyAreNamedFor) {
  // Seeds that failed to decode would leave the fuzzer mutating noise.
  struct Seed {
    const char* name;
    int channels, rate;
    // Frames per channel, rate times length rounded down: 11025 * 0.25 = 2756.25 gives 2756.
    size_t frames;
  } seeds[] = {
      {"mono_8000hz_300ms.ogg", 1, 8000, 2400},
      {"stereo_11025hz_250ms.ogg", 2, 11025, 2756},
      {"three_channels_8000hz_200ms.ogg", 2, 8000, 1600},  // the front pair
  };
  for (const Seed& seed : seeds) {
    SCOPED_TRACE(seed.name);
    Bytes bytes = readFile((fuzzDir / "corpus/ogg" / seed.name).string());
    std::optional<Sound> sound = decodeOggVorbis(bytes.data(), bytes.size());
    // Stops the test before an empty optional is dereferenced below.
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->channels, seed.channels);
    EXPECT_EQ(sound->rate, seed.rate);
    // `samples` counts every channel's values: 2756 stereo frames make 5512, and the three-channel
    // seed 1600 * 2 = 3200.
    EXPECT_EQ(sound->samples.size(), seed.frames * static_cast<size_t>(seed.channels));
  }
}
