// Live mode as a whole on the headless backend: a click track fed to its capture device on the
// virtual clock is painted beat by beat and logged on the capture timeline, Escape ends it, and
// without the device it ends before any window opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/live_player.h"
#include "platform/canvas/canvas.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "support/click_track.h"
#include "support/scratch_dir.h"

namespace {

std::vector<int16_t> stereo(const std::vector<float>& mono) {
  std::vector<int16_t> samples;
  for (float s : mono) {
    const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
    samples.push_back(v);
    samples.push_back(v);
  }
  return samples;
}

// Sets an environment variable for the life of the object.
class Variable {
 public:
  Variable(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
  ~Variable() { unsetenv(name_); }

 private:
  const char* name_;
};

struct LoggedBeat {
  long index, ms;
};

std::vector<LoggedBeat> readLog(const std::string& path) {
  std::vector<LoggedBeat> beats;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    LoggedBeat beat{};
    char comma = 0;
    std::istringstream fields(line);
    fields >> beat.index >> comma >> beat.ms;
    EXPECT_TRUE(fields && comma == ',' && fields.peek() == EOF) << "not index,ms: " << line;
    beats.push_back(beat);
  }
  return beats;
}

}  // namespace

TEST(LivePlayer, PaintsAndLogsTheClicksItHearsUntilEscape) {
  ScratchDir dir;
  Variable log("KALVORA_LIVE_LOG", dir / "live.log");
  std::vector<double> clicks;
  for (double t = 0.25; t < 12; t += 0.5) clicks.push_back(t);

  HeadlessRun run(5000);
  run->keepFrames = false;
  run->captureFrom(stereo(clickTrack(clicks, 12)));
  run->keyDownAt(5000 + 11000, vkEscape);
  EXPECT_EQ(run.run([] { return playLive("", 0); }), 0);
  EXPECT_FALSE(run->capturing()) << "the capture ends with the program";
  ASSERT_EQ(run->windows().size(), 1u);
  EXPECT_GT(run->presentCount(), 500) << "about 60 frames a second for 11 s";

  const std::vector<LoggedBeat> beats = readLog(dir / "live.log");
  ASSERT_GE(beats.size(), 8u) << "beats found in 11 s of clicks";
  for (size_t i = 0; i < beats.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(beats[i].index, static_cast<long>(i));
    // Each beat shown on the music lies on a click of the capture timeline.
    const double nearest = *std::min_element(clicks.begin(), clicks.end(), [&](double a, double b) {
      return std::abs(a * 1000 - beats[i].ms) < std::abs(b * 1000 - beats[i].ms);
    });
    EXPECT_NEAR(beats[i].ms, nearest * 1000, 30);
  }
}

TEST(LivePlayer, WithoutTheDeviceEndsBeforeAnyWindow) {
  struct Case {
    const char* name;
    bool device;
    std::string asked;
    std::string said;
  } cases[] = {
      {"no capture device", false, "", "kalvora: no capture device found\n"},
      {"a device not there", true, "Line In",
       "kalvora: no capture device named 'Line In' (see 'kalvora --list-devices')\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessRun run;
    if (c.device) run->captureFrom(std::vector<int16_t>(882, 0));
    testing::internal::CaptureStderr();
    const std::optional<int> status = run.run([&] { return playLive(c.asked, 0); });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(run->windows().empty());
  }
}

// The sound server goes away for three seconds in the middle of a click track: one line on
// stderr, the window says so meanwhile, the three seconds count as lost frames, and the beats
// after the server is back lie on the clicks again.
TEST(LivePlayer, SaysOnceThatTheServerWentAwayAndFollowsTheBeatWhenItIsBack) {
  ScratchDir dir;
  Variable log("KALVORA_LIVE_LOG", dir / "live.log");
  Variable stats("KALVORA_CAPTURE_STATS", "1");
  std::vector<double> clicks;
  for (double t = 0.25; t < 20; t += 0.5) clicks.push_back(t);
  constexpr int32_t started = 5000, awayFrom = 6000, awayTo = 9000;

  HeadlessRun run(started);
  run->keepFrames = false;
  run->captureFrom(stereo(clickTrack(clicks, 20)));
  run->captureServerAwayBetween(awayFrom, awayTo);
  run->keyDownAt(started + 19000, vkEscape);
  // Frames with the message in the window.
  std::vector<int32_t> toldAt;
  run->onPresent = [&](int32_t time, const Canvas& canvas) {
    // The two lines of text, in the rows they are written on.
    const uint32_t* first = canvas.pixels() + static_cast<size_t>(canvas.width()) * 300;
    const uint32_t* end = first + static_cast<size_t>(canvas.width()) * 44;
    const auto textPixels = std::count(first, end, 0xFFA08C78u);
    // Twice as many as the wait message at the start has.
    if (textPixels > 1000) toldAt.push_back(time - started);
  };
  testing::internal::CaptureStderr();
  EXPECT_EQ(run.run([] { return playLive("", 0); }), 0);
  const std::string said = testing::internal::GetCapturedStderr();

  std::istringstream lines(said);
  std::string line, lastStats;
  int awayLines = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("kalvora: capture: ", 0) == 0) {
      lastStats = line;
    } else {
      EXPECT_EQ(line, "kalvora: the sound server went away; listening again as soon as it is back");
      ++awayLines;
    }
  }
  EXPECT_EQ(awayLines, 1);
  unsigned long long frames = 0, lost = 0;
  ASSERT_EQ(std::sscanf(lastStats.c_str(), "kalvora: capture: %llu frames, %llu lost", &frames, &lost), 2) << lastStats;
  EXPECT_NEAR(static_cast<double>(lost), 3.0 * captureRate, 441);

  ASSERT_FALSE(toldAt.empty()) << "the window never said the server is away";
  EXPECT_GE(toldAt.front(), awayFrom);
  EXPECT_LT(toldAt.front(), awayFrom + 800) << "told within a calm beat";
  EXPECT_LT(toldAt.back(), awayTo + 800) << "no longer told a calm beat after it is back";

  const std::vector<LoggedBeat> beats = readLog(dir / "live.log");
  int after = 0;
  for (const LoggedBeat& beat : beats) {
    if (beat.ms < awayTo) continue;
    SCOPED_TRACE(beat.ms);
    ++after;
    const double nearest = *std::min_element(clicks.begin(), clicks.end(), [&](double a, double b) {
      return std::abs(a * 1000 - beat.ms) < std::abs(b * 1000 - beat.ms);
    });
    EXPECT_NEAR(beat.ms, nearest * 1000, 30) << "on the capture timeline, lost time included";
  }
  EXPECT_GE(after, 8) << "beats found again in the ten seconds after the server is back";
}
