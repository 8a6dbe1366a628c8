// The beat script loader under the headless backend: file contents, the music beside the script
// and the dialogs when it is missing.
#include <gtest/gtest.h>

#include <optional>

#include "app/beat_script.h"
#include "app/program_files.h"
#include "platform/headless/headless_backend.h"
#include "platform/window.h"

namespace {
// Checks what loadScriptAndMusic makes of a script file and of the music that belongs to it. Each
// test puts files in the scratch folder, queues an answer if a dialog is to get one, and loads
// inside a headless run, which turns the outcome into an exit status or none. The backend writes
// down sounds, messages and file requests, and these show the order of the steps: the music is
// looked for first, then the script is read, and only then does the music play.
const std::string defaultMusic = "media/Morvane_-_01_-_Calling.ogg";

// The base is the script's path without its last seven characters. The text is compared whole,
// line breaks included.
std::string missingMusicMessage(const std::string& base) {
  return "Die vom Script verlange Sounddatei\n'" + base +
         ".ogg' konnte nicht geladen werden!\nBitte lokalisieren Sie die Datei manuell.\n"
         "Ansonsten wird das Programm wird beendet.";
}

class BeatScriptLoader : public testing::Test {
 protected:
  // The title has to be set again for each test, since a load that shows the error dialog leaves
  // it at "Error".
  void SetUp() override { setAppTitle("Kalvora"); }
  // The default script with these bytes, its music beside it, loaded afresh.
  std::optional<int> loadDefaultScript(HeadlessRun& fresh, const Bytes& file) {
    setAppTitle("Kalvora");
    // Emptied first, so that a load which ends before reaching keep() cannot pass with the
    // schedule of an earlier one.
    loaded = {};
    placeSong(defaultMusic);
    writeFile(defaultScriptPath, file);
    return fresh.run([&] { return keep(loadScriptAndMusic(defaultScriptPath)); });
  }
  std::optional<int> load(const std::string& path) {
    loaded = {};
    return run.run([&] { return keep(loadScriptAndMusic(path)); });
  }
  // Splits the result in two: the schedule stays in the fixture for the test to compare, and the
  // outcome goes back to run(), which gives no status when the program goes on.
  Outcome keep(LoadedScript script) {
    loaded = std::move(script.schedule);
    return script.outcome;
  }

  ScratchFolder folder;
  BeatSchedule loaded;  // what the last load returned
  HeadlessRun run{5000};
};

// A file is a row of blocks, each a four-byte count, lowest byte first, and then seven bytes a
// record: variety, four of duration, painting and brush. In the example 0xF4 1 0 0 is 500 and 0xE8
// 3 0 0 is 1000. The negative count is -5 and reads as no records. A block takes the place of the
// one before, so of the two blocks only the odd record is left.
TEST_F(BeatScriptLoader, ReadsEveryBlockAndKeepsTheLast) {
  // The odd record has a negative duration and a painting that no beat can have. The loader hands
  // such values on unchanged; judging them is left to the playing.
  const Record r500{0, 500, 1, 3}, r1000{1, 1000, 0, 0}, odd{7, -20, 9, 200};
  struct Case {
    const char* name;
    Bytes file;
    std::vector<Record> records;
  } cases[] = {
      {"no bytes", {}, {}},
      {"a block of no records", {0, 0, 0, 0}, {}},
      {"a negative count", {0xFB, 0xFF, 0xFF, 0xFF}, {}},
      {"the example", {2, 0, 0, 0, 0, 0xF4, 1, 0, 0, 1, 3, 1, 0xE8, 3, 0, 0, 0, 0}, {r500, r1000}},
      {"two blocks", block(3, {r500, r500, r500}) + block(1, {odd}), {odd}},
      {"a full block after an empty one", block(0, {}) + block(2, {r1000, r500}), {r1000, r500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessRun fresh(5000);
    EXPECT_EQ(loadDefaultScript(fresh, c.file), std::nullopt);
    EXPECT_EQ(loaded, c.records);
    // The music starts even when the schedule is empty.
    ASSERT_EQ(fresh->soundCalls().size(), 1u);
    EXPECT_EQ(fresh->soundCalls()[0].kind, HeadlessBackend::SoundCall::play);
    EXPECT_EQ(fresh->soundCalls()[0].path, defaultMusic);
    EXPECT_TRUE(fresh->messages().empty());
    EXPECT_TRUE(fresh->fileRequests().empty());
  }
}

TEST_F(BeatScriptLoader, FileEndingInsideABlockIsTheReadErrorBeforeTheMusic) {
  const Record r{0, 250, 2, 4};
  // The file may end only between blocks. One to three bytes are too few for a count, and the
  // record cut short has 13 of its 14 bytes. A huge count must end in the same message as a small
  // one.
  struct Case {
    const char* name;
    Bytes file;
  } cases[] = {
      {"1 byte after a block", block(1, {r}) + Bytes{1}},
      {"2 bytes after a block", block(1, {r}) + Bytes{1, 2}},
      {"3 bytes after a block", block(1, {r}) + Bytes{1, 2, 3}},
      {"10 announced, 9 present", block(10, {r, r, r, r, r, r, r, r, r})},
      {"a record cut short", block(2, {r}) + Bytes{0, 1, 2, 3, 4, 5}},
      {"a huge count and 3 records", block(0x7FFFFFFF, {r, r, r})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessRun fresh(5000);
    testing::internal::CaptureStderr();
    auto status = loadDefaultScript(fresh, c.file);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error reading from stream\n");
    // A broken script ends with -1, whereas a cancelled dialog or a script that cannot be opened
    // ends with 0.
    EXPECT_EQ(status, -1);
    // The song is in place and could have been played, so silence shows that the script is read to
    // its end first.
    EXPECT_TRUE(fresh->soundCalls().empty()) << "the music started";
    EXPECT_TRUE(fresh->messages().empty());
  }
}

// Characters are counted, not bytes: "ab€ü🎵.xy" has eight, so cutting seven leaves "a". The cut
// does not look at the extension, which is why "media/song.scr" becomes "media/s", and a path of
// seven characters or fewer leaves nothing.
TEST_F(BeatScriptLoader, MissingMusicIsNamedWithoutTheLastSevenCharactersAndAskedFor) {
  struct Case {
    std::string scriptPath;
    std::string base;
  } cases[] = {
      {defaultScriptPath, "media/Morvane_-_01_-_Calling"},
      {"media/song.scr", "media/s"},
      {"media/Grüße_für_Jürgen.script", "media/Grüße_für_Jürgen"},
      {"media/Lied♪🎵.script", "media/Lied♪🎵"},
      {"ab€ü🎵.xy", "a"},
      {"song.sc", ""},
      {"ä€🎵defg", ""},
      {"x", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scriptPath);
    setAppTitle("Kalvora");
    HeadlessRun fresh(5000);
    // The script is not written either, yet the one message is about the music, so that is looked
    // for first. No answer is queued for the file request, which counts as cancelling and gives
    // status 0.
    EXPECT_EQ(fresh.run([&] { return loadScriptAndMusic(c.scriptPath).outcome; }), 0);
    ASSERT_EQ(fresh->messages().size(), 1u);
    EXPECT_EQ(fresh->messages()[0].caption, "Error");
    EXPECT_EQ(fresh->messages()[0].text, missingMusicMessage(c.base));
    EXPECT_FALSE(fresh->messages()[0].serious);
    ASSERT_EQ(fresh->fileRequests().size(), 1u);
    EXPECT_EQ(fresh->fileRequests()[0].title, "'" + c.base + ".ogg' laden");
    EXPECT_EQ(fresh->fileRequests()[0].filter, "ogg-Sounddatei:ogg");
    EXPECT_EQ(fresh->fileRequests()[0].initialPath, "media/");
    EXPECT_FALSE(fresh->fileRequests()[0].save);
    EXPECT_TRUE(fresh->soundCalls().empty());
    EXPECT_EQ(appTitle(), "Error");
  }
}

TEST_F(BeatScriptLoader, ChosenMusicPlaysWithTheScriptFromItsOwnPath) {
  writeFile(defaultScriptPath, block(1, {{0, 300, 4, 6}}));
  placeSong("elsewhere/picked.ogg");
  // The answer must be queued before the load, which asks for the file while it runs.
  run->answerFileRequest(folder / "elsewhere/picked.ogg");
  EXPECT_EQ(load(defaultScriptPath), std::nullopt);
  EXPECT_EQ(run->messages().size(), 1u);
  EXPECT_EQ(loaded, (std::vector<Record>{{0, 300, 4, 6}}));
  ASSERT_EQ(run->soundCalls().size(), 1u);
  EXPECT_EQ(run->soundCalls()[0].path, folder / "elsewhere/picked.ogg");
}

TEST_F(BeatScriptLoader, ChosenFileThatIsNoMusicIsToldThenTheProgramEnds) {
  writeFile(defaultScriptPath, block(1, {{0, 300, 4, 6}}));
  writeFile("notes.ogg", {'n', 'o', 't', ' ', 'o', 'g', 'g'});
  run->answerFileRequest(folder / "notes.ogg");
  testing::internal::CaptureStderr();
  EXPECT_EQ(load(defaultScriptPath), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "kalvora: cannot play '" + folder / "notes.ogg" +
                "': not an audio file in a supported format (Ogg Vorbis, Opus, FLAC, MP3, WAV)\n");
  // The first message is the one about the missing music, the second tells that the chosen file
  // cannot be played.
  ASSERT_EQ(run->messages().size(), 2u);
  EXPECT_EQ(run->messages()[1].text, "Die Sounddatei '" + folder / "notes.ogg" + "'\nkann nicht abgespielt werden.");
  // The script itself was good, but no schedule is handed out without music to play it to.
  EXPECT_TRUE(loaded.empty());
  EXPECT_TRUE(run->soundCalls().empty());
}

TEST_F(BeatScriptLoader, EmptyPathAsksForTheScriptAndCancelEnds) {
  EXPECT_EQ(load(""), 0);
  ASSERT_EQ(run->fileRequests().size(), 1u);
  EXPECT_EQ(run->fileRequests()[0].title, "Skript laden");
  EXPECT_EQ(run->fileRequests()[0].filter, "Musik-Skriptdatei:script");
  EXPECT_EQ(run->fileRequests()[0].initialPath, "media/");
  EXPECT_TRUE(run->messages().empty());
}

TEST_F(BeatScriptLoader, ScriptThatCannotBeOpenedIsToldAndEndsWithStatusZero) {
  // With the music in place the load gets past that step and fails at the script.
  placeSong(defaultMusic);
  EXPECT_EQ(load(defaultScriptPath), 0);
  ASSERT_EQ(run->messages().size(), 1u);
  EXPECT_EQ(run->messages()[0].caption, "Error");
  EXPECT_EQ(run->messages()[0].text,
            "Die Skriptdatei 'media/Morvane_-_01_-_Calling.script' konnte nicht geoeffnet werden! "
            "Das Programm wird beendet.");
  // Unlike missing music, a missing script is not asked for; only an empty path opens that dialog.
  EXPECT_TRUE(run->fileRequests().empty());
  EXPECT_TRUE(run->soundCalls().empty());
}
}  // namespace
