// Which presented picture each video frame shows.
#include <gtest/gtest.h>

#include <vector>

#include "export/frame_clock.h"
#include "platform/frame_pacer.h"

namespace {
// Hands out frames as the export does: at each present, the frames before it show the picture
// presented before; at the end the last picture is held. Returns, for each frame, the index of
// the present it shows.
std::vector<int> framesShowing(const std::vector<int64_t>& presents, int fps, int64_t total) {
  FrameClock clock(fps, total);
  std::vector<int> shows;
  for (size_t i = 1; i <= presents.size(); ++i) {
    const int64_t n = i < presents.size() ? clock.takeFramesBefore(presents[i] - presents[0]) : clock.takeRest();
    shows.insert(shows.end(), static_cast<size_t>(n), static_cast<int>(i - 1));
  }
  return shows;
}

// The times at which the player presents, counted from the first of them, with its pacing in
// whatever phase the music's start found it.
std::vector<int64_t> playerPresents(int phase, int count) {
  FramePacer pacer(60, 0);
  for (int i = 0; i < phase; ++i) pacer.advance();
  std::vector<int64_t> times;
  const int32_t first = pacer.advance();
  times.push_back(0);
  for (int i = 1; i < count; ++i) times.push_back(pacer.advance() - first);
  return times;
}
}  // namespace

TEST(FrameClock, At60FpsFrameKShowsThePlayersKthPictureInEveryPhase) {
  for (int phase = 0; phase < 3; ++phase) {
    SCOPED_TRACE(phase);
    const std::vector<int> shows = framesShowing(playerPresents(phase, 240), 60, 240);
    ASSERT_EQ(shows.size(), 240u);
    for (int k = 0; k < 240; ++k) ASSERT_EQ(shows[static_cast<size_t>(k)], k) << "frame " << k;
  }
}

TEST(FrameClock, OtherRatesSampleThePicturesAndGapsHoldTheLastOne) {
  struct Case {
    const char* what;
    int fps;
    std::vector<int64_t> presents;
    int64_t total;
    std::vector<int> shows;
  };
  for (const Case& c : {
           Case{"30 fps takes every other picture", 30, playerPresents(1, 8), 4, {0, 2, 4, 6}},
           Case{"50 fps drops one picture in six", 50, playerPresents(0, 8), 6, {0, 1, 2, 3, 4, 6}},
           // A beat that draws nothing leaves a gap: its frames keep the picture before it.
           Case{"a gap", 60, {0, 17, 100, 117}, 8, {0, 1, 1, 1, 1, 1, 2, 3}},
           Case{"the song ends before the pictures do", 60, playerPresents(0, 10), 3, {0, 1, 2}},
       }) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(framesShowing(c.presents, c.fps, c.total), c.shows);
  }
}

TEST(FrameClock, TheVideoCoversTheSongAndEndsWithinAFrameOfIt) {
  EXPECT_EQ(FrameClock::framesFor(44100 * 3, 44100, 60), 180);
  EXPECT_EQ(FrameClock::framesFor(44100 * 3 + 1, 44100, 60), 181);
  EXPECT_EQ(FrameClock::framesFor(48000 * 100 - 1, 48000, 30), 3000);
  EXPECT_EQ(FrameClock::framesFor(0, 44100, 60), 0);
}
