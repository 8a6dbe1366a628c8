// The desktop backend in a real X display, driven by xdotool: what the window shows, the keys
// and typed characters it reports, and its GTK dialogs. These need Xvfb and xdotool, so they
// run only from tests/e2e/window_backend.sh (which sets KALVORA_DESKTOP_TESTS); elsewhere they
// are skipped.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/input.h"
#include "platform/input_state.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/window.h"
#include "platform/window_state.h"
#include "support/scratch_dir.h"

extern char** environ;

namespace {

// Runs a tool (never through a shell) and returns what it printed; "" when it failed.
std::string run(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[4096];
  ssize_t n;
  while (spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, n);
  close(out[0]);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "";
  return text;
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The ids of the visible windows captioned exactly caption, waiting up to 20 s for one.
std::string findWindows(const std::string& caption) {
  return run({"timeout", "20", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + caption + "$"});
}

// Lets the window's events arrive for a while.
void pumpFor(int ms) { backend().sleepUntil(backend().clock() + ms); }

std::vector<int> takeAllChars() {
  std::vector<int> chars;
  while (int ch = nextChar()) chars.push_back(ch);
  return chars;
}

class SdlDesktop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (std::getenv("KALVORA_DESKTOP_TESTS") == nullptr) return;
    desktop = new SdlBackend;
    if (!desktop->start()) std::abort();
    setBackend(desktop);
  }
  static void TearDownTestSuite() {
    setBackend(nullptr);
    delete desktop;
    desktop = nullptr;
  }
  void SetUp() override {
    if (desktop == nullptr) GTEST_SKIP() << "needs a display: run through tests/e2e/window_backend.sh";
    inputState().reset();
  }

  // Opens a window captioned caption and returns its X11 id as xdotool finds it.
  std::string openCaptioned(const std::string& caption, int width, int height) {
    setAppTitle(caption);
    openWindow(width, height, true, 60, 0);
    pumpFor(50);
    std::string ids = findWindows(caption);
    EXPECT_EQ(ids.find('\n'), ids.size() - 1) << "exactly one window captioned " << caption << ": " << ids;
    std::string id = firstLine(ids);
    run({"xdotool", "mousemove", "--window", id, "10", "10"});  // keys go to the window under the pointer
    pumpFor(50);
    return id;
  }

  // The window's drawing area as 8-bit RGB triples.
  static std::string windowPixels(const std::string& id) {
    return run({"import", "-window", id, "-depth", "8", "rgb:-"});
  }

  static SdlBackend* desktop;
};
SdlBackend* SdlDesktop::desktop = nullptr;

std::string rgbAt(const std::string& pixels, int width, int x, int y) {
  size_t at = (static_cast<size_t>(y) * width + x) * 3;
  if (at + 3 > pixels.size()) return "outside";
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02x%02x%02x", static_cast<unsigned char>(pixels[at]),
                static_cast<unsigned char>(pixels[at + 1]), static_cast<unsigned char>(pixels[at + 2]));
  return hex;
}

}  // namespace

TEST_F(SdlDesktop, ShowsThePresentedCanvasAndASecondWindowReplacesTheFirst) {
  std::string first = openCaptioned("Desktop Bild", 200, 120);
  EXPECT_EQ(windowPixels(first), std::string(200 * 120 * 3, '\0')) << "black before the first frame";
  // Written straight into the back buffer: this is about presenting, not drawing.
  Canvas& canvas = currentCanvas();
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 200; ++x) canvas.pixels()[y * 200 + x] = x < 100 ? 0xFFFF0000u : 0xFF0000FFu;
  canvas.pixels()[119 * 200 + 199] = 0xFF123456u;
  presentFrame();
  pumpFor(50);
  std::string shown = windowPixels(first);
  ASSERT_EQ(shown.size(), 200u * 120 * 3);
  EXPECT_EQ(rgbAt(shown, 200, 0, 0), "ff0000");
  EXPECT_EQ(rgbAt(shown, 200, 99, 119), "ff0000");
  EXPECT_EQ(rgbAt(shown, 200, 100, 0), "0000ff");
  EXPECT_EQ(rgbAt(shown, 200, 198, 119), "0000ff");
  EXPECT_EQ(rgbAt(shown, 200, 199, 119), "123456");

  std::string second = openCaptioned("Desktop Bild", 120, 80);  // one window only, checked inside
  EXPECT_NE(second, first);
  EXPECT_EQ(windowPixels(second), std::string(120 * 80 * 3, '\0'));
}

// X alone has no full screen: asked for it, the window keeps its size and shows the picture pixel
// for pixel, instead of a picture laid out for a screen-sized window that X never made.
TEST_F(SdlDesktop, WithoutAWindowManagerFullScreenLeavesTheWindowAsItIs) {
  std::string id = openCaptioned("Desktop Vollbild", 200, 120);
  setFullscreen(true);
  Canvas& canvas = currentCanvas();
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 200; ++x) canvas.pixels()[y * 200 + x] = y < 60 ? 0xFF00FF00u : 0xFFFF00FFu;
  presentFrame();
  pumpFor(100);
  std::string shown = windowPixels(id);
  setFullscreen(false);
  ASSERT_EQ(shown.size(), 200u * 120 * 3);
  EXPECT_EQ(rgbAt(shown, 200, 0, 0), "00ff00");
  EXPECT_EQ(rgbAt(shown, 200, 199, 59), "00ff00");
  EXPECT_EQ(rgbAt(shown, 200, 0, 60), "ff00ff");
  EXPECT_EQ(rgbAt(shown, 200, 199, 119), "ff00ff");
}

TEST_F(SdlDesktop, KeysGiveVirtualCodesAndCharactersOnceEachAlsoWithAlt) {
  openCaptioned("Desktop Tasten", 160, 100);
  run({"xdotool", "key", "--delay", "30", "a", "alt+1", "alt+7", "Return", "BackSpace", "Escape",
       "shift+b", "KP_Enter", "space", "Right"});
  pumpFor(100);
  EXPECT_EQ(takeAllChars(), (std::vector<int>{'a', '1', '7', 13, 8, 27, 'B', 13, ' '}));
  EXPECT_FALSE(keyDown(27));

  run({"xdotool", "keydown", "alt"});
  pumpFor(50);
  EXPECT_TRUE(keyDown(164));
  EXPECT_TRUE(keyDown(18));
  EXPECT_FALSE(keyDown(165));
  run({"xdotool", "keydown", "Escape"});
  pumpFor(50);
  EXPECT_TRUE(keyDown(27));
  run({"xdotool", "keyup", "Escape", "keyup", "alt"});
  pumpFor(50);
  EXPECT_FALSE(keyDown(27));
  EXPECT_FALSE(keyDown(164));
  EXPECT_FALSE(keyDown(18));
  EXPECT_EQ(takeAllChars(), (std::vector<int>{27}));
}

TEST_F(SdlDesktop, HeldKeyRepeatsItsCharacterButAfterFlushCountsAsUpUntilPressedAgain) {
  openCaptioned("Desktop Wiederholung", 160, 100);
  run({"xdotool", "keydown", "x"});
  pumpFor(100);
  EXPECT_TRUE(keyDown('X'));
  flushKeys();
  EXPECT_FALSE(keyDown('X'));
  pumpFor(1500);  // the X server's auto-repeat starts after about 660 ms
  EXPECT_FALSE(keyDown('X')) << "a repeat is not a new press";
  std::vector<int> repeated = takeAllChars();
  EXPECT_GE(repeated.size(), 2u);
  EXPECT_EQ(repeated, std::vector<int>(repeated.size(), 'x'));
  run({"xdotool", "keyup", "x"});
  run({"xdotool", "keydown", "x"});
  pumpFor(50);
  EXPECT_TRUE(keyDown('X')) << "pressed again";
  run({"xdotool", "keyup", "x"});
  pumpFor(50);
}

// The recorder polls for characters without pause; after a while of that the backend waits for
// the next event instead of spinning, and must still hand over every key, in order, as it comes.
TEST_F(SdlDesktop, PollingWithoutPauseTakesEveryKeyAsItComes) {
  openCaptioned("Desktop Warten", 160, 100);
  auto typed = std::async(std::launch::async, [] {
    run({"xdotool", "sleep", "0.3", "key", "--delay", "120", "1", "2", "Return", "3", "Escape"});
  });
  std::vector<int> taken;
  int32_t deadline = backend().clock() + 10000;
  while (taken.size() < 5 && elapsedMillis(backend().clock(), deadline) > 0) {
    if (int ch = nextChar()) taken.push_back(ch);
    closeRequested();
  }
  typed.get();
  EXPECT_EQ(taken, (std::vector<int>{'1', '2', 13, '3', 27}));
}

// Polls that find nothing begin to wait for the next event only when the program does nothing
// else; one that reads the clock between polls (the player skipping beats that are already over)
// must never be slowed by those waits, or it could not catch up with the music.
TEST_F(SdlDesktop, PollsWaitOnlyWhileTheProgramDoesNothingElse) {
  openCaptioned("Desktop Leerlauf", 160, 100);
  // (a window event now and then counts as activity and starts the count again)
  for (int k = 0; k < 100 * IdlePoll::emptyPumpsBeforeWaiting && !desktop->pollsWait(); ++k) keyDown(vkEscape);
  ASSERT_TRUE(desktop->pollsWait()) << "polling for keys and nothing else";
  int waitingPolls = 0;
  for (int k = 0; k < 3 * IdlePoll::emptyPumpsBeforeWaiting; ++k) {
    millisecs();
    keyDown(vkEscape);
    waitingPolls += desktop->pollsWait();
  }
  EXPECT_EQ(waitingPolls, 0) << "the clock is read between the polls";
}

namespace {

// Answers the next dialog captioned caption from another thread: what xprop says of it, then
// the keys typed into it.
std::future<std::string> answerDialog(const std::string& caption, std::vector<std::string> keys) {
  return std::async(std::launch::async, [caption, keys] {
    std::string id = firstLine(findWindows(caption));
    std::string transientFor = run({"xprop", "-id", id, "WM_TRANSIENT_FOR"});
    run({"timeout", "10", "xdotool", "sleep", "0.3", "windowfocus", "--sync", id});
    for (const std::string& key : keys) {
      if (key.rfind("type:", 0) == 0) {
        run({"xdotool", "type", "--delay", "20", key.substr(5)});
      } else {
        run({"xdotool", "key", "--delay", "30", key});
      }
      run({"xdotool", "sleep", "0.3"});
    }
    return transientFor;
  });
}

std::string x11Id(const std::string& xdotoolId) {
  char hex[32];
  std::snprintf(hex, sizeof hex, "0x%lx", std::stoul(xdotoolId));
  return hex;
}

}  // namespace

TEST_F(SdlDesktop, FileDialogReturnsAnExistingFileOrNothing) {
  std::string window = openCaptioned("Desktop Dialog", 160, 100);
  ScratchDir scratch;
  const std::filesystem::path& folder = scratch.path();
  std::ofstream(folder / "song.ogg") << "x";
  std::string song = (folder / "song.ogg").string();

  auto answered = answerDialog("Lied laden", {"ctrl+l", "type:" + song, "Return"});
  EXPECT_EQ(requestFile("Lied laden", "ogg-Sounddatei:ogg", false, folder.string() + "/"), song);
  EXPECT_NE(answered.get().find(x11Id(window)), std::string::npos) << "a dialog of the program's window";

  // A name that does not exist is not taken; the dialog stays until cancelled.
  answered = answerDialog("Lied laden", {"ctrl+l", "type:" + (folder / "missing.ogg").string(), "Return", "Escape", "Escape"});
  EXPECT_EQ(requestFile("Lied laden", "ogg-Sounddatei:ogg", false, folder.string() + "/"), "");
  answered.get();

  // The initial path pre-selects an existing file: Return takes it.
  answered = answerDialog("Lied laden", {"Return"});
  EXPECT_EQ(requestFile("Lied laden", "ogg-Sounddatei:ogg", false, song), song);
  answered.get();
}

TEST_F(SdlDesktop, MessageBoxIsCaptionedWithAppTitleAndClosesWithOk) {
  std::string window = openCaptioned("Desktop Hinweis", 160, 100);
  setAppTitle("Error");
  auto answered = answerDialog("Error", {"Return"});
  notify("Zeile 1\nZeile 2", false);  // returns once closed
  EXPECT_NE(answered.get().find(x11Id(window)), std::string::npos) << "a dialog of the program's window";
}
