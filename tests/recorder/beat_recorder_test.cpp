// The beat recorder under the headless backend, keys scripted at virtual times. Its loops poll
// without sleeping, so the runs let the virtual clock jump to the next scripted event while the
// recorder polls (busyPollLimit).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "app/program_files.h"
#include "schedule/script_path.h"
#include "platform/canvas/canvas.h"
#include "platform/clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/window.h"
#include "recorder/beat_recorder.h"

namespace {
constexpr int32_t T0 = 10000;  // the clock when the recorder starts
constexpr int32_t seed = 77;

// One scripted input. The kind decides which fields count: a press uses code and vk, down and up
// carry the virtual key in code, type carries the character there, and close needs neither.
struct Step {
  enum Kind { press, down, up, type, close } kind;
  int32_t at;  // ms after T0
  int code;    // the character, or the virtual key for down and up
  int vk = 0;  // the key of a press when it differs from its character
};
// Where character and virtual key share a number, as for ' ', '2' or 27, vk can be left out. A
// letter's virtual key is its upper case form, so press(200, 'a', 'A') gives code 97 and vk 65.
Step press(int32_t at, int ch, int vk = 0) { return {Step::press, at, ch, vk ? vk : ch}; }
Step down(int32_t at, int vk) { return {Step::down, at, vk}; }
Step up(int32_t at, int vk) { return {Step::up, at, vk}; }
// A character with no key going down or up. This is how two characters get queued at the same
// millisecond, and how the repeats of one held key are scripted.
Step type(int32_t at, int ch) { return {Step::type, at, ch}; }
Step close(int32_t at) { return {Step::close, at, 0}; }

// Painting or brush fields of 100 + k stand for the k-th random draw of the recording.
constexpr uint8_t draw0 = 100;

// One recording session in a folder of its own. The constructor puts the song in place, answers
// the dialog that asks for it and seeds the random numbers; a test then adds files or further
// dialog answers, calls script() and after that record(). What happened is read from the backend's
// logs through -> and from `recording`.
class RecorderRun {
 public:
  explicit RecorderRun(const std::string& musicName = "song.ogg")
      : music(folder / musicName), run_(T0) {
    placeSong(music);
    // Answers are used in the order they are queued, so this one goes to the music dialog. Those a
    // test adds later go to the save dialogs.
    run_->answerFileRequest(music);
    run_->busyPollLimit = 16;
    setAppTitle("Kalvora");
    // withDraws() replays the draws from this same seed. A further random draw between here and
    // the recording would shift every expected value.
    seedRandom(seed);
  }
  void script(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      int32_t at = T0 + s.at;
      switch (s.kind) {
        // The key goes before the character here, the reverse of press(). Both are plain integers,
        // so the compiler would not notice a swap.
        case Step::press: run_->pressAt(at, s.vk, s.code); break;
        case Step::down: run_->keyDownAt(at, s.code); break;
        case Step::up: run_->keyUpAt(at, s.code); break;
        case Step::type: run_->typeAt(at, s.code); break;
        case Step::close: run_->closeAt(at); break;
      }
    }
  }
  std::optional<int> record() {
    return run_.run([&] {
      // The whole result is kept in the member because run() passes on just the outcome, while the
      // tests compare the schedule too.
      recording = recordBeats();
      return recording.outcome;
    });
  }
  // recorder->x reaches the headless backend, recorder.x the members of this class.
  HeadlessBackend* operator->() { return &run_.backend(); }

  // Members are initialised in the order they are declared, and `music` is built from `folder`, so
  // `folder` has to stay in front of it. run_ stays last, so it is destroyed before the folder.
  ScratchFolder folder;
  std::string music;
  Recording recording;  // what the recorder returned, when it returned

 private:
  HeadlessRun run_;
};


// The records with the random draws put in, replayed from the seed.
std::vector<Record> withDraws(std::vector<Record> records, const std::vector<int>& drawRanges) {
  // This resets the shared random generator, so call it after the recording, not before.
  seedRandom(seed);
  std::vector<int> draws;
  // Each draw moves the generator on, so the ranges must be listed in the order the recorder draws
  // them, not in the order of the record's fields.
  for (int hi : drawRanges) draws.push_back(randInt(0, hi));
  for (Record& r : records) {
    // Real values in the cases stay at 6 or below, so 100 and up can stand for draws: 101 becomes
    // draws.at(1). at() throws if a record names a draw the case did not list.
    if (r.painting >= draw0) r.painting = static_cast<uint8_t>(draws.at(r.painting - draw0));
    if (r.brush >= draw0) r.brush = static_cast<uint8_t>(draws.at(r.brush - draw0));
  }
  return records;
}

// A key ends the running beat and sets the look of the next one, so a choice shows up one record
// later. In the first case Space at 100 starts the music, '2' at 600 closes a beat of 500 ms that
// still has painting 0 and brush 0, and Escape at 1600 closes one of 1000 ms with painting 1 and a
// drawn brush.
TEST(BeatRecorder, KeysRecordTheBeatsTheyEnd) {
  const uint8_t D = draw0;
  const int anyPainting = 4, anyBrush = 6;
  struct Case {
    const char* name;
    // Of two characters queued at 200, the second is dropped: '1' ends the beat and '2' leaves no
    // trace, neither a beat of 0 ms nor painting 1. A held key's repeats do count, one beat each:
    // characters at 200, 233, 266 and 299 give beats of 100, 33, 33 and 33 ms. 0x131 acts as 0x31,
    // which is '1'; 0x100 has a low byte of 0 and ends no beat.
    std::vector<Step> steps;
    std::optional<int> status;      // nullopt: the script was written and the recorder returned
    // The fields are mode (1 after Enter, until a digit or Backspace sets it back to 0), length in
    // ms, painting and brush. A letter leaves the mode alone.
    std::vector<Record> records;    // the beats recorded, and written when the recorder returned
    // A digit draws whatever it does not choose: '1' to '5' alone fix the painting and draw a
    // brush, with Alt they fix the brush and draw a painting. In the right Alt case '4' draws a
    // brush first (D), then Alt+'1' draws a painting (D + 1). A '6' without Alt draws nothing, so
    // both its records share D.
    std::vector<int> drawRanges;    // the random draws, in order: randInt(0, hi)
    std::string musicName = "song.ogg";
  } cases[] = {
      {"Space, '2' after 500 ms, Escape after 1000 ms",
       {press(100, ' '), press(600, '2'), press(1600, 27)}, std::nullopt,
       {{0, 500, 0, 0}, {0, 1000, 1, D}}, {anyBrush}},
      {"Escape first", {press(100, 27)}, 0, {}, {}},
      {"Enter then Escape", {press(100, 13), press(400, 27)}, std::nullopt, {{1, 300, 0, 0}}, {}},
      {"left Alt held with '7'",
       {press(100, ' '), down(250, vkLeftAlt), press(300, '7'), up(350, vkLeftAlt), press(500, 27)},
       std::nullopt, {{0, 200, 0, 0}, {0, 200, D, 6}}, {anyPainting}},
      {"right Alt held with '1'",
       {press(100, '4'), down(250, vkRightAlt), press(300, '1'), up(350, vkRightAlt), press(500, 27)},
       std::nullopt, {{0, 200, 3, D}, {0, 200, D + 1, 0}}, {anyBrush, anyPainting}},
      {"'6' without Alt keeps the choice",
       {press(100, '3'), press(200, '6'), press(300, 27)}, std::nullopt,
       {{0, 100, 2, D}, {0, 100, 2, D}}, {anyBrush}},
      {"'7' without Alt after Enter",
       {press(100, 13), press(200, '7'), press(300, 27)}, std::nullopt,
       {{1, 100, 0, 0}, {0, 100, 0, 0}}, {}},
      {"Backspace after Enter",
       {press(100, '3'), press(200, 13), press(300, 8), press(400, 27)}, std::nullopt,
       {{0, 100, 2, D}, {1, 100, 2, D}, {0, 100, 2, D}}, {anyBrush}},
      {"a letter", {press(100, 13), press(200, 'a', 'A'), press(350, 27)}, std::nullopt,
       {{1, 100, 0, 0}, {1, 150, 0, 0}}, {}},
      {"two characters queued together",
       {press(100, ' '), type(200, '1'), type(200, '2'), press(500, 27)}, std::nullopt,
       {{0, 100, 0, 0}, {0, 300, 0, D}}, {anyBrush}},
      {"a held key repeating",
       {press(100, ' '), down(200, 'X'), type(200, 'x'), type(233, 'x'), type(266, 'x'), type(299, 'x'),
        up(310, 'X'), press(400, 27)},
       std::nullopt, {{0, 100, 0, 0}, {0, 33, 0, 0}, {0, 33, 0, 0}, {0, 33, 0, 0}, {0, 101, 0, 0}}, {}},
      {"characters above 255 by their low 8 bits",
       {press(100, ' '), type(200, 0x131), type(300, 0x100), press(400, 27)}, std::nullopt,
       {{0, 100, 0, 0}, {0, 200, 0, D}}, {anyBrush}},
      {"close request while waiting", {close(100), press(200, ' '), press(300, 27)}, 0, {}, {}},
      {"close request while recording", {press(100, ' '), press(200, '2'), close(300), press(400, 27)}, 0,
       {{0, 100, 0, 0}}, {}},
      {"a music name with umlauts", {press(100, ' '), press(350, 27)}, std::nullopt, {{0, 250, 0, 0}},
       {}, "Grüße aus Köln.ogg"},
  };
  for (const Case& c : cases) {
    // Each case runs with and without an older script beside the music, to show that a finished
    // recording replaces it and an abandoned one leaves it untouched.
    for (bool scriptExists : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (scriptExists ? ", replacing a script" : ""));
      RecorderRun recorder(c.musicName);
      const std::string scriptPath = scriptPathBeside(recorder.music);
      const Bytes before{1, 2, 3};
      if (scriptExists) writeFile(scriptPath, before);
      recorder.script(c.steps);

      EXPECT_EQ(recorder.record(), c.status);
      int32_t firstKey = T0 + c.steps.front().at;
      const auto& sound = recorder->soundCalls();
      ASSERT_FALSE(sound.empty());
      EXPECT_EQ(sound[0].kind, HeadlessBackend::SoundCall::cue);
      EXPECT_EQ(sound[0].path, recorder.music);
      bool started = c.status == std::nullopt || c.steps.front().code != 27;
      // A close step has code 0, which the test against Escape above would take for a key that
      // starts the music.
      if (c.steps.front().kind == Step::close) started = false;
      ASSERT_EQ(sound.size(), started ? 2u : 1u);
      if (started) {
        EXPECT_EQ(sound[1].kind, HeadlessBackend::SoundCall::resume);
        // The music must start at the exact time of the first key, since the first beat is
        // measured from there.
        EXPECT_EQ(sound[1].time, firstKey);
      }
      // The help text, then the tap display once the music starts and again after every tap.
      size_t shownTaps = started ? 1 + c.records.size() : 0;
      // Two beats make 1 + 1 + 2 = 4 pictures. The case closed while recording lists its finished
      // beat for this count alone; nothing of it is written.
      EXPECT_EQ(recorder->presentCount(), static_cast<int>(1 + shownTaps));

      std::vector<std::string> names{std::filesystem::path(recorder.music).filename().string()};
      if (c.status == std::nullopt || scriptExists) {
        names.push_back(std::filesystem::path(scriptPath).filename().string());
      }
      std::sort(names.begin(), names.end());
      EXPECT_EQ(recorder.folder.names(), names) << "a file too many or too few";
      if (c.status == std::nullopt) {
        std::vector<Record> expected = withDraws(c.records, c.drawRanges);
        EXPECT_EQ(recorder.recording.schedule, expected);
        Bytes file = readFile(scriptPath);
        // A four-byte count, then seven bytes for each beat: two beats make 18 bytes.
        EXPECT_EQ(file.size(), 4 + 7 * expected.size());
        EXPECT_EQ(file, block(static_cast<int32_t>(expected.size()), expected));
      } else if (scriptExists) {
        EXPECT_EQ(readFile(scriptPath), before);
      }
    }
  }
}

TEST(BeatRecorder, EndsWithoutRecordingWhenNoMusicIsHad) {
  struct Case {
    const char* name;
    std::string answer;
    Bytes file;
  } cases[] = {
      {"dialog cancelled", "", {}},
      {"not an Ogg file", "notes.ogg", {'n', 'o', 't', 'e', 's'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    HeadlessRun run(T0);
    setAppTitle("Kalvora");
    if (!c.answer.empty()) {
      writeFile(c.answer, c.file);
      run->answerFileRequest(folder / c.answer);
    }
    run->busyPollLimit = 16;
    // This key would start the music if the recorder got that far. The empty sound log and the
    // present count of 0 below show that it does not.
    run->pressAt(T0 + 100, ' ', ' ');
    EXPECT_EQ(run.run([] { return recordBeats().outcome; }), 0);
    ASSERT_EQ(run->windows().size(), 1u);
    EXPECT_EQ(run->windows()[0].width, 600);
    EXPECT_EQ(run->windows()[0].height, 400);
    ASSERT_EQ(run->fileRequests().size(), 1u);
    EXPECT_EQ(run->fileRequests()[0].title, "Musik laden");
    EXPECT_EQ(run->fileRequests()[0].filter, "Sounddateien:ogg,oga,opus,flac,mp3,wav");
    EXPECT_EQ(run->fileRequests()[0].initialPath, "");
    EXPECT_FALSE(run->fileRequests()[0].save);
    std::vector<std::string> texts;
    for (const auto& m : run->messages()) {
      EXPECT_EQ(m.caption, "Kalvora");
      EXPECT_FALSE(m.serious);
      texts.push_back(m.text);
    }
    // Cancelling the dialog ends the recorder without a word; a file that cannot be loaded gets
    // one message.
    std::vector<std::string> told;
    if (!c.answer.empty()) {
      told.push_back("Die Sound-Datei '" + folder / c.answer +
                     "'\nkonnte nicht geladen werden! Das Programm wird beendet!");
    }
    EXPECT_EQ(texts, told);
    EXPECT_TRUE(run->soundCalls().empty());
    EXPECT_EQ(run->presentCount(), 0);
  }
}

// The place beside the music cannot be taken (a folder stands there): the user is told, what
// stood there stays, and the save dialog offers another place until one works or it is cancelled.
TEST(BeatRecorder, ScriptThatCannotBeWrittenIsToldAndAnotherPlaceOffered) {
  struct Case {
    const char* name;
    std::vector<std::string> answers;  // to the save dialogs, in order; "" cancels
    std::optional<int> status;         // nullopt: the recorder returned to play
    std::vector<std::string> names;    // in the folder afterwards, besides the music and its folder
  } cases[] = {
      {"cancelled: the recording is given up", {""}, 0, {}},
      {"another place", {"elsewhere.script"}, std::nullopt, {"elsewhere.script"}},
      {"another place that fails too, then a good one", {"song.script", "other.script"}, std::nullopt,
       {"other.script"}},
      {"another place that fails too, then cancelled", {"song.script", ""}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecorderRun recorder;
    const std::string scriptPath = recorder.folder / "song.script";
    // A folder with something in it stands where the script should go. The names compared at the
    // end include "song.script/kept", so its content must survive as well.
    std::filesystem::create_directories(scriptPath + "/kept");
    for (const std::string& answer : c.answers) recorder->answerFileRequest(answer.empty() ? "" : recorder.folder / answer);
    recorder.script({press(100, ' '), press(300, 27)});
    EXPECT_EQ(recorder.record(), c.status);

    std::vector<std::string> told, offered;
    for (const auto& m : recorder->messages()) {
      EXPECT_EQ(m.caption, "Kalvora");
      told.push_back(m.text);
    }
    // Request 0 asked for the music; the save dialogs start at 1.
    for (size_t k = 1; k < recorder->fileRequests().size(); ++k) {
      const auto& request = recorder->fileRequests()[k];
      EXPECT_EQ(request.title, "Skript speichern");
      EXPECT_EQ(request.filter, "Musik-Skriptdatei:script");
      EXPECT_TRUE(request.save);
      offered.push_back(request.initialPath);
    }
    const std::string tellFailed = "' konnte nicht geschrieben werden!\nBitte waehlen Sie einen anderen Ort zum Speichern.";
    std::vector<std::string> expectTold = {"Die Skriptdatei '" + scriptPath + tellFailed};
    std::vector<std::string> expectOffered = {scriptPath};
    // The last answer either works or cancels, so it brings no further message. Every answer
    // before it failed, and is both named in a message and offered as the next dialog's starting
    // path: {"song.script", "other.script"} gives two messages and two dialogs.
    for (size_t k = 0; k + 1 < c.answers.size(); ++k) {
      expectTold.push_back("Die Skriptdatei '" + recorder.folder / c.answers[k] + tellFailed);
      expectOffered.push_back(recorder.folder / c.answers[k]);
    }
    EXPECT_EQ(told, expectTold);
    EXPECT_EQ(offered, expectOffered);

    std::vector<std::string> names = {"song.ogg", "song.script", "song.script/kept"};
    names.insert(names.end(), c.names.begin(), c.names.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(recorder.folder.names(), names);
    for (const std::string& name : c.names) {
      EXPECT_EQ(readFile(recorder.folder / name).size(), 4u + 7u) << "the one beat, in one block";
    }
  }
}

// The paths are handled as text and need not exist. Only what follows the last dot of the file
// name is replaced, so "a.b.opus" keeps "a.b". A dot in a folder's name or at the very start of
// the file name does not begin an extension.
TEST(BeatRecorder, ScriptGoesBesideTheMusicWithItsExtensionReplaced) {
  struct Case {
    std::string music, script;
  } cases[] = {
      {"C:\\m\\a.ogg", "C:\\m\\a.script"},
      {"/home/me/Musik/song.ogg", "/home/me/Musik/song.script"},
      {"/m/song.flac", "/m/song.script"},
      {"/m/Grüße.ögg", "/m/Grüße.script"},
      {"/m/🎵.ogg", "/m/🎵.script"},
      {"/m/a.b.opus", "/m/a.b.script"},
      // No extension: appended, never a file in the folder above.
      {"songs/ab", "songs/ab.script"},
      {"/m.d/song", "/m.d/song.script"},
      {"/m/.hidden", "/m/.hidden.script"},
      {"a.og", "a.script"},
  };
  for (const Case& c : cases) EXPECT_EQ(scriptPathBeside(c.music), c.script) << c.music;
}

TEST(BeatRecorder, InfoScreenShowsTenLinesInGrey) {
  // Where the lines belong, drawn on a canvas of the recorder's size.
  Canvas expected(600, 400);
  expected.setColor(200, 200, 200);
  const std::pair<float, const char*> lines[] = {
      {20, "Kurzinfos:"},
      {60, "Mit jeder Taste, die wird gedrueckt wird, wird die Dauer eines Beats"},
      {80, "bzw. der Rhythmus der entsprechenden Animation festgelegt."},
      {110, "Zahlentasten 1 bis 5 waehlt die Art der Animation."},
      {150, "Zahlentasten 1 bis 5 inklusive Alt-Tasten waehlt den Pinsel:"},
      {170, "Kreis - Quadrat - Stern - Ring - Rahmen - Dreiecksmuster - Punktmuster"},
      {200, "Mit der Entertaste wird voller Zufall eingeschaltet."},
      {230, "Mit der Rueckstelltaste wird er wieder ausgeschaltet!"},
      {260, "Mit Escape beendet!"},
      {300, "Musik starten mit einer Taste ihrer Wahl!"},
  };
  for (auto [y, text] : lines) expected.drawText(text, 10, y);
  // If the text drew nothing at all, a blank screen would match a blank expectation and the
  // comparison below would prove nothing.
  size_t lit = 0;
  for (int i = 0; i < 600 * 400; ++i) lit += expected.pixels()[i] != 0xFF000000u;
  ASSERT_GT(lit, 0u) << "the info screen's text draws nothing";

  RecorderRun recorder;
  // Escape as the first key ends the recorder before the tap display, so the info screen is the
  // one frame presented.
  recorder.script({press(100, 27)});
  EXPECT_EQ(recorder.record(), 0);
  ASSERT_EQ(recorder->frames().size(), 1u);
  const Pixmap& shown = recorder->frames()[0].picture;
  ASSERT_EQ(shown.width, 600);
  ASSERT_EQ(shown.height, 400);
  size_t differing = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 600; ++x) {
      uint32_t p = shown.at(x, y);
      // 200 is 0xC8, so a pixel is either black or exactly the text's grey, with no blended shades
      // at the edges of the letters.
      EXPECT_TRUE(p == 0xFF000000u || p == 0xFFC8C8C8u) << x << "," << y;
      // Differences are counted and checked once after the loops, so a shifted line gives one
      // failure with a number instead of one for each pixel.
      differing += p != expected.pixel(x, y);
    }
  }
  EXPECT_EQ(differing, 0u);
}
}  // namespace
