// The whole program under the headless backend: start-up, the idle loop, and a run from the
// beat script to the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>

#include "app/beat_script.h"
#include "app/program.h"
#include "app/program_files.h"
#include "app/record_and_play.h"
#include "app/song_playlist.h"
#include "platform/clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/window.h"
#include "recorder/beat_recorder.h"

namespace {
using Window = HeadlessBackend::WindowOpened;

std::vector<std::pair<int, int>> sizes(const std::vector<Window>& windows) {
  std::vector<std::pair<int, int>> result;
  for (const Window& w : windows) result.emplace_back(w.width, w.height);
  return result;
}
std::vector<std::string> captions(const std::vector<Window>& windows) {
  std::vector<std::string> result;
  for (const Window& w : windows) result.push_back(w.caption);
  return result;
}

TEST(StartUp, VeilIndexIsTheFirstDrawOfTheGeneratorSeededFromTheClock) {
  for (int32_t start : {0, 1, 12345, -7, INT32_MAX}) {
    SCOPED_TRACE(start);
    HeadlessRun run(start);
    int32_t veil = 0;
    EXPECT_EQ(run.run([&] { veil = startUp().veilIndex(); }), std::nullopt);
    seedRandom(start);
    EXPECT_EQ(veil, randInt(1, 6));
    EXPECT_EQ(sizes(run->windows()), (std::vector<std::pair<int, int>>{{640, 640}}));
    EXPECT_EQ(captions(run->windows()), std::vector<std::string>{"Kalvora"});
    EXPECT_TRUE(run->pointerHidden());
  }
}

TEST(StartUp, WindowKeepsTheCaptionKalvoraAfterTheErrorBox) {
  ScratchFolder folder;  // no music and no script: the loader asks, the dialog is cancelled
  HeadlessRun run(100);
  EXPECT_EQ(run.run([&] { return runProgram(); }), 0);
  EXPECT_EQ(sizes(run->windows()), (std::vector<std::pair<int, int>>{{640, 640}}));
  EXPECT_EQ(captions(run->windows()), std::vector<std::string>{"Kalvora"});
  ASSERT_FALSE(run->messages().empty());
  EXPECT_EQ(run->messages().back().caption, "Error");
  EXPECT_TRUE(run->messages().back().text.starts_with("Die vom Script verlange Sounddatei\n"));
}

// The recorder, asked for a song in its dialog or given one, plays that song from its start with
// the beats just recorded (not the bundled song), in a 640 x 640 window opened again for it.
TEST(Recorder, PlaysTheSongJustRecordedWithItsNewBeats) {
  for (bool fromDialog : {true, false}) {
    SCOPED_TRACE(fromDialog ? "picked in the dialog" : "given on the command line");
    ScratchFolder folder;
    placeSong("songs/ab");
    HeadlessRun run(100);
    if (fromDialog) run->answerFileRequest(folder / "songs/ab");
    run->busyPollLimit = 16;
    run->pressAt(30000, vkSpace, ' ');
    run->pressAt(30400, '3', '3');
    run->pressAt(30700, vkEscape, 27);
    run->keyDownAt(40000, vkEscape);
    EXPECT_EQ(run.run([&] { return recordAndPlay(fromDialog ? std::string() : folder / "songs/ab"); }), 0);
    EXPECT_EQ(run->fileRequests().size(), fromDialog ? 1u : 0u);
    EXPECT_TRUE(run->messages().empty());
    EXPECT_EQ(sizes(run->windows()), (std::vector<std::pair<int, int>>{{640, 640}, {600, 400}, {640, 640}}));
    // The script lies beside the song, never in the folder above.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"songs", "songs/ab", "songs/ab.script"}));
    using Call = HeadlessBackend::SoundCall;
    std::vector<std::pair<Call::Kind, std::string>> calls;
    for (const Call& call : run->soundCalls()) calls.emplace_back(call.kind, call.path);
    const std::string song = folder / "songs/ab";
    EXPECT_EQ(calls, (std::vector<std::pair<Call::Kind, std::string>>{
                         {Call::cue, song}, {Call::resume, song}, {Call::stop, song}, {Call::play, song}}));
    BeatSchedule written;
    ASSERT_TRUE(parseBeatScript(readFile(song + ".script"), written));
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].duration, 400);
    EXPECT_EQ(written[1].duration, 300);
    // Their 700 ms are animated from the music's start on, up to a frame late.
    ASSERT_FALSE(run->frames().empty());
    const int32_t animated = elapsedMillis(run->soundCalls().back().time, run->frames().back().time);
    EXPECT_GE(animated, 700);
    EXPECT_LE(animated, 700 + 17);
  }
}

TEST(IdleLoop, EndsNormallyWithinOneTimerTickOfEscapeOrACloseRequest) {
  enum Trigger { escapeHeld, closeRequest, closeDuringStartUp };
  for (Trigger trigger : {escapeHeld, closeRequest, closeDuringStartUp}) {
    for (int32_t offset : {0, 1, 7, 15}) {
      SCOPED_TRACE(testing::Message() << trigger << " at +" << offset);
      HeadlessRun run(2000);
      if (trigger == closeDuringStartUp) run->closeAt(2000);
      int32_t when = 0;
      auto status = run.run([&] {
        const Animator animator = startUp();
        when = millisecs() + 500 + offset;
        if (trigger == escapeHeld) run->keyDownAt(when, vkEscape);
        if (trigger == closeRequest) run->closeAt(when);
        if (trigger == closeDuringStartUp) when = millisecs();
        return idleLoop(animator.frameTimer());
      });
      EXPECT_EQ(status, 0);
      EXPECT_GE(elapsedMillis(when, millisecs()), 0);
      EXPECT_LE(elapsedMillis(when, millisecs()), 16);
    }
  }
}

TEST(Program, PlaysTheDefaultScriptThenIdlesUntilEscape) {
  ScratchFolder folder;
  placeSong("media/Morvane_-_01_-_Calling.ogg");
  writeFile(defaultScriptPath, block(3, {{0, 200, 0, 0}, {1, 200, 9, 9}, {0, 200, 7, 1}}));
  HeadlessRun run(0);
  run->keyDownAt(5000, vkEscape);
  EXPECT_EQ(run.run([] { return runProgram(); }), 0);
  EXPECT_GE(millisecs(), 5000);
  EXPECT_LE(millisecs(), 5016);
  ASSERT_EQ(run->soundCalls().size(), 1u);
  EXPECT_EQ(run->soundCalls()[0].path, "media/Morvane_-_01_-_Calling.ogg");
  EXPECT_TRUE(run->messages().empty());
  // Two beats draw, the third names no painting: 400 ms are animated after the music's start.
  ASSERT_FALSE(run->frames().empty());
  const int32_t animated = elapsedMillis(run->soundCalls()[0].time, run->frames().back().time);
  EXPECT_GE(animated, 400);
  EXPECT_LE(animated, 400 + 17);
}
}  // namespace

namespace {
// Beats that draw no frame must not leave the wait message up while the music plays: once they
// are done, the window shows the empty animation, black with the rim.
TEST(Program, BeatsThatDrawNothingReplaceTheWaitMessageWithTheEmptyAnimation) {
  struct Case {
    const char* name;
    Bytes script;
  } cases[] = {
      {"empty file", {}},
      {"no beats", block(0, {})},
      {"a negative count", block(-5, {})},
      {"no beat with a painting", block(2, {{0, 300, 7, 0}, {0, 300, 9, 1}})},
      {"no beat with time", block(2, {{0, 0, 1, 0}, {0, -300, 2, 1}})},
  };
  const uint32_t waitMessageColour = 0xFFA08C78;  // (160, 140, 120)
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    placeSong("media/Morvane_-_01_-_Calling.ogg");
    writeFile(defaultScriptPath, c.script);
    HeadlessRun run(0);
    run->keyDownAt(3000, vkEscape);
    EXPECT_EQ(run.run([] { return runProgram(); }), 0);
    ASSERT_EQ(run->soundCalls().size(), 1u);
    ASSERT_FALSE(run->frames().empty());
    const HeadlessBackend::Frame& last = run->frames().back();
    EXPECT_GE(elapsedMillis(run->soundCalls()[0].time, last.time), 0) << "shown once the music played";
    EXPECT_EQ(std::count(last.picture.pixels.begin(), last.picture.pixels.end(), waitMessageColour), 0);
    EXPECT_EQ(last.picture.at(320, 320), 0xFF000000u) << "black inside the rim";
    EXPECT_NE(last.picture.at(0, 0), 0xFF000000u) << "the rim around it";
  }
}
}  // namespace
