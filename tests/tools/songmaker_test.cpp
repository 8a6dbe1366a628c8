// The bundled song and its beat script, as the build ships them into bin/media.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "schedule/beat_schedule.h"
#include "support/scratch_dir.h"

extern char** environ;

namespace {

const std::string kMediaBase = std::string(KALVORA_BIN_DIR) + "/media/Morvane_-_01_-_Calling";
constexpr int kBeatMs = 480;
constexpr int kSectionRecords = 16;  // the player changes the veil every 16 records

std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The script must be exactly one block: a count and that many 7-byte records, nothing more.
BeatSchedule readScript(const std::string& path) {
  const auto bytes = readBytes(path);
  BeatSchedule records;
  if (!parseBeatScript(bytes, records) || bytes.size() != 4 + beatRecordBytes * records.size()) {
    ADD_FAILURE() << path << " is not exactly one whole block (" << bytes.size() << " bytes)";
    return {};
  }
  return records;
}

struct Audio {
  long rate = 0;
  int channels = 0;
  std::vector<float> mono;  // channels averaged
  int clipped = 0;          // samples at full scale in any channel
  double seconds() const { return rate ? static_cast<double>(mono.size()) / rate : 0.0; }
};

Audio decode(const std::string& path) {
  Audio audio;
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) {
    ADD_FAILURE() << "cannot open " << path << " as Ogg Vorbis";
    return audio;
  }
  const vorbis_info* info = ov_info(&file, -1);
  audio.rate = info->rate;
  audio.channels = info->channels;
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    const long frames = ov_read_float(&file, &pcm, 4096, &section);
    if (frames < 0) {
      ADD_FAILURE() << "decode error " << frames;
      break;
    }
    if (frames == 0) break;
    for (long i = 0; i < frames; ++i) {
      float sum = 0;
      for (int c = 0; c < audio.channels; ++c) {
        sum += pcm[c][i];
        if (std::fabs(pcm[c][i]) >= 1.0f) ++audio.clipped;
      }
      audio.mono.push_back(sum / audio.channels);
    }
  }
  ov_clear(&file);
  return audio;
}

// Shared by the tests: decoding the whole song once is enough.
const Audio& bundledSong() {
  static const Audio audio = decode(kMediaBase + ".ogg");
  return audio;
}

TEST(BundledBeatScript, UsesEveryPaintingAndBrushAndKeepsSectionsOnTheVeilChanges) {
  const auto records = readScript(kMediaBase + ".script");
  ASSERT_FALSE(records.empty());
  ASSERT_EQ(records.size() % kSectionRecords, 0u);

  std::set<int> paintings, brushes;
  int fullVariety = 0, shortBeats = 0;
  for (const BeatRecord& r : records) {
    EXPECT_GE(r.painting, 0);
    EXPECT_LE(r.painting, 4);
    EXPECT_LE(r.brush, 6);
    EXPECT_GT(r.duration, 0);
    EXPECT_EQ(r.duration % (kBeatMs / 2), 0) << "every beat lies on the half-beat grid";
    paintings.insert(r.painting);
    brushes.insert(r.brush);
    if (r.fullVariety == 1) ++fullVariety;
    if (r.duration < kBeatMs) ++shortBeats;
  }
  EXPECT_EQ(paintings.size(), 5u);
  EXPECT_EQ(brushes.size(), 7u);
  EXPECT_GT(fullVariety, 0);
  EXPECT_GT(shortBeats, 0);

  // Each run of 16 records between two veil changes spans exactly one 16-beat section.
  for (std::size_t s = 0; s < records.size(); s += kSectionRecords) {
    int ms = 0;
    for (std::size_t k = s; k < s + kSectionRecords; ++k) ms += records[k].duration;
    EXPECT_EQ(ms, kSectionRecords * kBeatMs) << "section starting at record " << s;
  }
}

TEST(BundledSong, DecodesToAtLeast90SecondsOfUnclippedStereoAsLongAsItsScript) {
  const Audio& audio = bundledSong();
  EXPECT_EQ(audio.rate, 44100);
  EXPECT_EQ(audio.channels, 2);
  EXPECT_GE(audio.seconds(), 90.0);
  EXPECT_EQ(audio.clipped, 0);

  int totalMs = 0;
  for (const BeatRecord& r : readScript(kMediaBase + ".script")) totalMs += r.duration;
  EXPECT_NEAR(audio.seconds() * 1000.0, totalMs, kBeatMs);
}

// Onset strength at a moment: energy of the 8 ms after it over the 8 ms before it.
double onsetRatio(const Audio& audio, double ms) {
  const long at = std::lround(ms * audio.rate / 1000.0);
  const long window = audio.rate * 8 / 1000;
  if (at < window || at + window > static_cast<long>(audio.mono.size())) return 0.0;
  double before = 1e-9, after = 1e-9;
  for (long i = 0; i < window; ++i) {
    before += audio.mono[at - window + i] * audio.mono[at - window + i];
    after += audio.mono[at + i] * audio.mono[at + i];
  }
  return after / before;
}

// The animation lands on the drums: most beats of the script start on a hit in the audio, while
// moments a 32nd note later (between the grid's sixteenths) never do. A song or script off the
// tempo, or music that starts late, fails this.
TEST(BundledSong, BeatsOfTheScriptStartOnHitsInTheAudio) {
  const Audio& audio = bundledSong();
  ASSERT_GT(audio.rate, 0);
  const double offGrid = kBeatMs / 8.0;
  int onBeat = 0, between = 0, beats = 0;
  double startMs = 0;
  for (const BeatRecord& r : readScript(kMediaBase + ".script")) {
    if (onsetRatio(audio, startMs) > 4.0) ++onBeat;
    if (onsetRatio(audio, startMs + offGrid) > 4.0) ++between;
    ++beats;
    startMs += r.duration;
  }
  ASSERT_GT(beats, 0);
  EXPECT_GT(onBeat, beats * 7 / 10) << onBeat << " of " << beats << " beats start on a hit";
  EXPECT_LT(between, beats / 20) << between << " moments between the grid look like hits";
}

int runProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The build regenerates the song whenever the tool changes; it must come out the same each time.
TEST(Songmaker, MakesTheSameBytesOnEveryRunAndLeavesNoTemporaryFiles) {
  ScratchDir scratch;
  const std::filesystem::path& dir = scratch.path();
  const std::string ogg = (dir / "song.ogg").string(), script = (dir / "song.script").string();

  ASSERT_EQ(runProgram({std::string(KALVORA_BIN_DIR) + "/songmaker", ogg, script}), 0);
  EXPECT_TRUE(readBytes(ogg) == readBytes(kMediaBase + ".ogg"));
  EXPECT_TRUE(readBytes(script) == readBytes(kMediaBase + ".script"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2);
}

// An output that cannot be written is a failure, not a silent success, and leaves nothing behind.
TEST(Songmaker, FailsWhenAnOutputCannotBeWritten) {
  ScratchDir scratch;
  const std::filesystem::path& dir = scratch.path();
  const auto blocker = dir / "song.ogg";  // a folder where the song should go
  std::filesystem::create_directories(blocker);
  const std::string tool = std::string(KALVORA_BIN_DIR) + "/songmaker";

  EXPECT_NE(runProgram({tool, (dir / "song.ogg").string(), (dir / "no/such/folder/song.script").string()}), 0);
  EXPECT_NE(runProgram({tool, blocker.string(), (dir / "song.script").string()}), 0);
  EXPECT_TRUE(std::filesystem::is_directory(blocker));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1)
      << "no temporary file or script is left";
}

}  // namespace
