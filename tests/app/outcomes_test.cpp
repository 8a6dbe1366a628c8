// Stopping and errors come back to the caller as outcomes; nothing below the shell ends the
// process. Each step runs here as a plain call under the headless backend, not through
// HeadlessRun::run: the test itself is the shell that gets the outcome and goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/beat_script.h"
#include "app/program.h"
#include "app/program_files.h"
#include "app/song_playlist.h"
#include "platform/clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/ogg_encode.h"
#include "platform/outcome.h"
#include "platform/window.h"
#include "recorder/beat_recorder.h"
#include "schedule/script_path.h"

namespace {
TEST(Outcomes, TheRecorderReturnsQuitWhenStoppedAndWritesNothing) {
  struct Case {
    const char* name;
    bool closeRequest;
    int32_t at;  // ms after the recorder starts; the music starts at 100 ms
  } cases[] = {
      {"Escape before the music", false, 50},
      {"a close request before the music", true, 50},
      {"a close request while recording", true, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    placeSong("song.ogg");
    HeadlessRun run(1000);
    run->busyPollLimit = 16;  // the recorder polls without sleeping
    if (c.at > 100) run->pressAt(1100, ' ', ' ');
    if (c.closeRequest) {
      run->closeAt(1000 + c.at);
    } else {
      run->pressAt(1000 + c.at, vkEscape, charEscape);
    }
    const Recording recording = recordBeatsFor(folder / "song.ogg");
    EXPECT_EQ(recording.outcome.kind, Outcome::Kind::quit);
    EXPECT_EQ(finishWith(recording.outcome), 0);
    EXPECT_TRUE(recording.schedule.empty());
    EXPECT_FALSE(std::filesystem::exists(scriptPathBeside(folder / "song.ogg")));
    EXPECT_LE(elapsedMillis(1000 + c.at, millisecs()), 1) << "answered when it came";
  }
}

TEST(Outcomes, TheLoadersReadErrorComesToTheShellWhichTellsIt) {
  ScratchFolder folder;
  setAppTitle("Kalvora");
  placeSong("media/Morvane_-_01_-_Calling.ogg");
  writeFile(defaultScriptPath, block(2, {{0, 250, 2, 4}}));
  HeadlessRun run(5000);
  testing::internal::CaptureStderr();
  const LoadedScript loaded = loadScriptAndMusic(defaultScriptPath);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the loader itself says nothing";
  EXPECT_EQ(loaded.outcome.kind, Outcome::Kind::error);
  EXPECT_EQ(loaded.outcome.status, -1);
  EXPECT_TRUE(run->soundCalls().empty()) << "the music started";
  testing::internal::CaptureStderr();
  EXPECT_EQ(finishWith(loaded.outcome), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error reading from stream\n");
}

// A window that cannot be had is an error the program returns (status 1, one line), before any
// song plays or the recorder asks for one.
TEST(Outcomes, AWindowThatCannotBeOpenedIsAnErrorWithItsLine) {
  ScratchFolder folder;
  placeSong("song.ogg");
  placeSong("media/Morvane_-_01_-_Calling.ogg");
  writeFile(defaultScriptPath, block(1, {{0, 250, 2, 4}}));
  struct Case {
    const char* name;
    std::function<Outcome()> program;
  } cases[] = {
      {"the described program", [] { return runProgram(); }},
      {"a list of songs", [&] { return playSongs({folder / "song.ogg"}); }},
      {"the recorder", [&] { return recordBeatsFor(folder / "song.ogg").outcome; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessRun run(0);
    run->refuseWindows = true;
    testing::internal::CaptureStderr();
    EXPECT_EQ(run.run(c.program), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(": cannot open a "), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(run->soundCalls().empty());
    EXPECT_TRUE(run->fileRequests().empty());
  }
}

// Escape or a close request while a song is paused: the list returns quit at once, within the
// frame, and no frame is shown after it.
TEST(Outcomes, StoppingWhilePausedReturnsQuitFromTheList) {
  ScratchFolder folder;
  writeFile("long.ogg", oggtest::encode(8000, 1, 8000L * 20, oggtest::sine(220, 8000, 0.2f)));
  writeFile("long.script", block(20, std::vector<Record>(20, Record{0, 1000, 0, 7})));
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "close request");
    HeadlessRun run(0);
    int32_t stopAt = 0;
    PlaylistOptions options;
    options.watch = [&](Animator&) {
      const int32_t start = millisecs();
      run->pressAt(start + 2000, vkSpace, ' ');
      stopAt = start + 4000;
      if (escape) {
        run->keyDownAt(stopAt, vkEscape);
      } else {
        run->closeAt(stopAt);
      }
    };
    const Outcome outcome = playSongs({folder / "long.ogg"}, options);
    EXPECT_EQ(outcome.kind, Outcome::Kind::quit);
    EXPECT_GE(elapsedMillis(stopAt, millisecs()), 0);
    EXPECT_LE(elapsedMillis(stopAt, millisecs()), 17);
    ASSERT_FALSE(run->frames().empty());
    EXPECT_LE(elapsedMillis(run->frames().back().time, stopAt), 17 + 17) << "frames went on";
    EXPECT_GE(elapsedMillis(run->frames().back().time, stopAt), 0) << "a frame after the stop";
  }
}
}  // namespace
