// The export's command line: exit statuses and the one line on stderr for each bad argument and
// each failure, with nothing left behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/program_files.h"
#include "export/export_command.h"
#include "export/export_options.h"
#include "platform/ogg_encode.h"
#include "schedule/beat_schedule.h"

namespace {
// Runs the export's command line inside the test process and judges it by exit status, captured
// stderr and the names in a scratch folder. runWords turns a list of words into an argv, with the
// program's name first, and gives back -1 when runExportCommand returns no status, which keeps
// that apart from the 0, 1 and 2 expected here. The failure cases share one prepared folder, so
// each must leave it as it was for the next. The parser is also called directly for the values it
// yields, and one real export checks the success line.
int runWords(std::vector<std::string> words, std::string& stderrText) {
  words.insert(words.begin(), "kalvora");
  std::vector<char*> argv;
  // The pointers lead into the strings of words itself, so the program's name has to be inserted
  // before they are taken; a later insertion could move the strings.
  for (std::string& word : words) argv.push_back(word.data());
  testing::internal::CaptureStderr();
  const std::optional<int> status = runExportCommand(static_cast<int>(argv.size()), argv.data());
  stderrText = testing::internal::GetCapturedStderr();
  return status.value_or(-1);
}
}  // namespace

TEST(ExportCommand, BadArgumentsAndFailuresSayOneLineAndLeaveNothing) {
  ScratchFolder folder;
  // 11025 samples at 22050 Hz make half a second of sound.
  writeFile(folder / "song.ogg", oggtest::encode(22050, 1, 11025, oggtest::sine(440, 22050)));
  writeFile(folder / "song.script", encodeBeatScript({{0, 200, 0, 0}}));
  // The sound is good and only the five-byte script beside it is cut short, so the failure can
  // come from nothing but the script.
  writeFile(folder / "broken.ogg", readFile(folder / "song.ogg"));
  writeFile(folder / "broken.script", {1, 0, 0, 0, 0});
  std::filesystem::create_directory(folder / "taken.mp4");
  // Beside a song, what is no script or no script we read; a song, and a place for the video,
  // that are no files. None of them is waited on.
  for (const char* song : {"folder-script.ogg", "fifo-script.ogg", "huge.ogg"}) {
    // Each gets a playable sound, which leaves its script as the one thing that can fail.
    writeFile(folder / song, readFile(folder / "song.ogg"));
  }
  std::filesystem::create_directory(folder / "folder-script.script");
  // A plain open of a FIFO for reading blocks until a writer comes, and none ever does here, so a
  // missing check would hang the test.
  ASSERT_EQ(mkfifo((folder / "fifo-script.script").c_str(), 0600), 0);
  writeFile(folder / "huge.script", {});
  // 300 << 20 is 314572800 bytes, 300 MiB, just past the 256 MiB named in the expected message.
  std::filesystem::resize_file(folder / "huge.script", 300 << 20);  // sparse: no room taken
  ASSERT_EQ(mkfifo((folder / "fifo.ogg").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((folder / "fifo.mp4").c_str(), 0600), 0);
  // Taken once the whole set-up is in place, as every case below is compared with it.
  const std::vector<std::string> before = folder.names();

  struct Case {
    std::vector<std::string> words;
    int status;
    const char* says;
  };
  const std::string song = folder / "song.ogg";
  const std::string out = folder / "out.mp4";
  for (const Case& c : {
           // Status 2 goes with words that are refused, 1 with files or places that fail. Sizes
           // 641 and 32 break different rules, one being odd and the other even but too small. The
           // top rate factor depends on the container, so 52 is refused for .mp4 and 64 for .webm.
           Case{{"--export", folder / "out.avi", song}, 2, "name it .mp4, .webm or .mkv"},
           Case{{"--export"}, 2, "--export needs a value"},
           Case{{song, "--export", ""}, 2, "--export needs the name"},
           Case{{"--export", out, song, "--size", "641"}, 2, "--size takes an even number"},
           Case{{"--export", out, song, "--size", "32"}, 2, "--size takes an even number"},
           Case{{"--export", out, song, "--fps", "24"}, 2, "--fps takes 30, 50 or 60"},
           Case{{"--export", out, song, "--seed", "x1"}, 2, "--seed takes"},
           Case{{"--export", out, song, "--quality", "best"}, 2, "--quality takes low, medium or high, not 'best'"},
           Case{{"--export", out, song, "--quality"}, 2, "--quality needs a value"},
           Case{{"--export", out, song, "--crf", "52"}, 2, "--crf takes a whole number from 0 to 51 for .mp4"},
           Case{{"--export", folder / "out.webm", song, "--crf", "64"}, 2, "from 0 to 63 for .webm"},
           Case{{"--export", out, song, "--crf", "-1"}, 2, "--crf takes"},
           Case{{"--export", out, song, "--crf", "23.5"}, 2, "--crf takes"},
           Case{{"--export", out, song, "--crf", ""}, 2, "--crf takes"},
           Case{{"--export", out, song, "--quality", "low", "--crf", "20"}, 2, "--quality and --crf do not go together"},
           Case{{"--export", out, song, "--loud"}, 2, "unknown option --loud"},
           Case{{"--export", out, song, song}, 2, "more than one song"},
           Case{{"--export", out, folder / "missing.ogg"}, 1, "cannot read"},
           Case{{"--export", out, folder / "song.script"}, 1, "cannot play"},
           Case{{"--export", out, folder / "broken.ogg"}, 1, "ends inside a block"},
           Case{{"--export", folder / "no/such/folder/out.mp4", song}, 1, "cannot write in"},
           Case{{"--export", folder / "taken.mp4", song}, 1, "is a folder"},
           Case{{"--export", out, folder / "folder-script.ogg"}, 1, "folder-script.script: it is a folder"},
           Case{{"--export", out, folder / "fifo-script.ogg"}, 1, "fifo-script.script: it is not a regular file"},
           Case{{"--export", out, folder / "huge.ogg"}, 1, "huge.script: it is larger than 256 MiB"},
           Case{{"--export", out, folder / "fifo.ogg"}, 1, "fifo.ogg: not a regular file"},
           Case{{"--export", folder / "fifo.mp4", song}, 1, "fifo.mp4 exists and is not a regular file"},
       }) {
    SCOPED_TRACE(testing::PrintToString(c.words));
    std::string said;
    EXPECT_EQ(runWords(c.words, said), c.status);
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    // Exactly one newline: a second message, or a line left unended, fails here.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(said.starts_with("kalvora: ")) << said;
    // names() lists hidden files too, so a forgotten temporary shows up. Only names are compared,
    // not contents.
    EXPECT_EQ(folder.names(), before);
  }
}

TEST(ExportCommand, WordsWithoutExportLeaveThePlayerAlone) {
  std::string said;
  EXPECT_EQ(runWords({}, said), -1);
  // An export option without --export is not reported as an error; the command simply declines.
  EXPECT_EQ(runWords({"--size", "800"}, said), -1);
}

TEST(ExportOptions, DefaultsAndEveryOption) {
  const std::vector<std::string> plain = {"--export", "a.webm"};
  auto parsed = parseExportOptions(plain);
  ASSERT_TRUE(std::holds_alternative<ExportOptions>(parsed));
  // This refers into parsed, so all checks on it must come before parsed is assigned again.
  const ExportOptions& defaults = std::get<ExportOptions>(parsed);
  EXPECT_EQ(defaults.song, "");
  EXPECT_EQ(defaults.size, 640);
  EXPECT_EQ(defaults.fps, 60);
  EXPECT_FALSE(defaults.seed);
  EXPECT_EQ(defaults.quality, Quality::medium);
  EXPECT_FALSE(defaults.crf);

  // The song stands between options and --export comes last, so order must not matter; the ending
  // is accepted in capitals too.
  const std::vector<std::string> all = {"--size", "1080", "x.ogg", "--fps", "50", "--seed", "-1", "--export", "b.MP4"};
  parsed = parseExportOptions(all);
  ASSERT_TRUE(std::holds_alternative<ExportOptions>(parsed));
  const ExportOptions& o = std::get<ExportOptions>(parsed);
  EXPECT_EQ(o.out, "b.MP4");
  EXPECT_EQ(o.song, "x.ogg");
  EXPECT_EQ(o.size, 1080);
  EXPECT_EQ(o.fps, 50);
  // -1 is taken as the seed's value, not as an option, and wraps to 4294967295 in 32 unsigned
  // bits.
  EXPECT_EQ(o.seed, 0xFFFFFFFFu);

  struct Rate {
    std::vector<std::string> words;
    Quality quality;
    std::optional<int> crf;
  };
  // The rate factors sit at the ends of their ranges: 0 and 51 for .mp4 and .mkv, 63 for .webm.
  // Giving one leaves quality at its default, medium.
  for (const Rate& r : {Rate{{"--export", "a.mp4", "--quality", "low"}, Quality::low, {}},
                        Rate{{"--quality", "high", "--export", "a.mkv"}, Quality::high, {}},
                        Rate{{"--export", "a.mp4", "--crf", "0"}, Quality::medium, 0},
                        Rate{{"--export", "a.mkv", "--crf", "51"}, Quality::medium, 51},
                        Rate{{"--crf", "63", "--export", "a.webm"}, Quality::medium, 63}}) {
    SCOPED_TRACE(testing::PrintToString(r.words));
    parsed = parseExportOptions(r.words);
    // The message is evaluated only when the check fails, when parsed does hold the error text;
    // otherwise std::get would throw.
    ASSERT_TRUE(std::holds_alternative<ExportOptions>(parsed)) << std::get<std::string>(parsed);
    EXPECT_EQ(std::get<ExportOptions>(parsed).quality, r.quality);
    EXPECT_EQ(std::get<ExportOptions>(parsed).crf, r.crf);
  }
}

TEST(ExportCommand, ASongWithoutABeatScriptGetsThePlayersAutomaticBeats) {
  ScratchFolder folder;
  writeFile(folder / "lonely.ogg", oggtest::encode(22050, 1, 11025, oggtest::sine(440, 22050)));
  std::string said;
  // The song lasts half a second, which the line on stderr gives as 0:01.
  EXPECT_EQ(runWords({"--export", folder / "lonely.mkv", folder / "lonely.ogg", "--size", "64"}, said), 0) << said;
  // One line for what was made: its length, size and bitrates.
  EXPECT_TRUE(said.starts_with("kalvora: wrote " + (folder / "lonely.mkv") + ": 0:01, ")) << said;
  EXPECT_NE(said.find(" Mbit/s (the picture "), std::string::npos) << said;
  // With neither --quality nor --crf given, medium applies, which is 23 for this .mkv.
  EXPECT_TRUE(said.ends_with(" Mbit/s at crf 23)\n")) << said;
  // The automatic beats are not written beside the song as a script, and no temporary remains.
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"lonely.mkv", "lonely.ogg"}));
}
