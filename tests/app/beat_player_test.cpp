// The beat player against the virtual clock, with stand-ins for animateBeat that keep its timing:
// a beat returns at the first check after its time is up (or at once when that time is already
// past or its painting index is not 0 to 4).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "app/beat_player.h"
#include "app/beat_script.h"
#include "images/screen.h"
#include "images/veil_images.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/window.h"
#include "platform/window_state.h"

namespace {
int32_t later(int32_t time, int32_t ms) {
  return static_cast<int32_t>(static_cast<uint32_t>(time) + static_cast<uint32_t>(ms));
}

void setBeats(const std::vector<int32_t>& durations, const std::vector<uint8_t>& paintings = {}) {
  beatCount = static_cast<int32_t>(durations.size());
  beatDurations = durations;
  beatVariety.assign(durations.size(), 0);
  beatBrushes.assign(durations.size(), 0);
  beatPaintings = paintings.empty() ? std::vector<uint8_t>(durations.size(), 0) : paintings;
}

struct BeatSeen {
  int32_t enteredAt;
  int32_t beatStart;
  int32_t overrunBefore;
  int32_t veil;
  bool clearedBefore;  // the picture was black when the beat began
};

// A player run in a small window, with a record of what each beat saw when it began.
class PlayerRun {
 public:
  explicit PlayerRun(int32_t start) : run_(start) {
    openWindow(64, 64, true, 60, 0);
    frameTimer = createTimer(60.0f);
    beatStart = 0;
    beatOverrun = 0;
  }
  HeadlessRun& run() { return run_; }

  void begin() {
    seen.push_back({millisecs(), beatStart, beatOverrun, veilIndex, currentCanvas().pixel(0, 0) == 0xFF000000u});
  }
  void paint() { currentCanvas().pixels()[0] = 0xFFFFFFFFu; }
  // True when animateBeat would return without a frame.
  bool nothingToDraw(float duration, uint8_t painting) {
    return painting > 4 || static_cast<float>(elapsedMillis(beatStart, millisecs())) > duration;
  }

  // Each beat ends lateBy[i] ms after its time is up.
  void playLate(const std::vector<int32_t>& lateBy, bool carryPicture = false) {
    playLoadedBeats(
        [&](uint8_t, float duration, uint8_t painting, uint8_t) {
          size_t i = seen.size();
          begin();
          int32_t start = beatStart;
          if (nothingToDraw(duration, painting)) return;
          paint();
          run_->setTime(later(start, static_cast<int32_t>(duration) + lateBy.at(i)));
        },
        carryPicture);
  }
  // Each beat draws frames paced as the animation paces them until a check finds its time up.
  void playFramed() {
    playLoadedBeats([&](uint8_t, float duration, uint8_t painting, uint8_t) {
      begin();
      int32_t start = beatStart;
      if (painting > 4) return;
      while (static_cast<float>(elapsedMillis(start, millisecs())) <= duration) {
        paint();
        presentFrame();
        waitTimer(frameTimer);
      }
    });
  }

  std::vector<BeatSeen> seen;

 private:
  HeadlessRun run_;
};

TEST(BeatPlayer, EveryBeatStartsAtTheSumOfTheDurationsBeforeIt) {
  struct Case {
    const char* name;
    int32_t clock;
    std::vector<int32_t> durations;
    std::vector<uint8_t> paintings;
    std::vector<int32_t> lateBy;
    std::vector<int32_t> starts;     // beatStart of each beat, from the first
    std::vector<int32_t> entered;    // when each beat's call began, from the first
    std::vector<int32_t> overruns;   // beatOverrun after each beat
  } cases[] = {
      {"17 ms late every beat", 1000, {500, 500, 500}, {}, {17, 17, 17},
       {0, 500, 1000}, {0, 517, 1017}, {17, 17, 17}},
      {"painting 7 returns at once", 1000, {400, 500}, {7, 0}, {0, 17},
       {0, 400}, {0, 0}, {-400, 17}},
      {"300 ms after a 350 ms stall", 1000, {100, 300, 200}, {}, {350, 0, 17},
       {0, 100, 400}, {0, 450, 450}, {350, 50, 17}},
      {"across the clock's wrap", INT32_MAX - 600, {500, 500, 500}, {}, {17, 17, 17},
       {0, 500, 1000}, {0, 517, 1017}, {17, 17, 17}},
      // A negative duration counts as none for the schedule: the beat is skipped, nothing moves.
      {"the most negative duration", 1000, {500, INT32_MIN, 500}, {}, {17, 0, 17},
       {0, 500, 500}, {0, 517, 517}, {17, 17, 17}},
      {"a hundred seconds less than nothing", 1000, {500, -100000, 500}, {}, {17, 0, 17},
       {0, 500, 500}, {0, 517, 517}, {17, 17, 17}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerRun player(c.clock);
    setBeats(c.durations, c.paintings);
    player.playLate(c.lateBy);
    ASSERT_EQ(player.seen.size(), c.durations.size());
    std::vector<int32_t> starts, entered, overruns;
    for (const BeatSeen& beat : player.seen) {
      starts.push_back(elapsedMillis(c.clock, beat.beatStart));
      entered.push_back(elapsedMillis(c.clock, beat.enteredAt));
      if (&beat != &player.seen.front()) overruns.push_back(beat.overrunBefore);
    }
    overruns.push_back(beatOverrun);
    EXPECT_EQ(starts, c.starts);
    EXPECT_EQ(entered, c.entered);
    EXPECT_EQ(overruns, c.overruns);
  }
}

TEST(BeatPlayer, PacedFramesNeverLetTheScheduleDrift) {
  PlayerRun player(3000);
  setBeats(std::vector<int32_t>(40, 250));
  player.playFramed();
  ASSERT_EQ(player.seen.size(), 40u);
  for (size_t i = 0; i < player.seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(player.seen[i].beatStart, 3000 + 250 * static_cast<int32_t>(i));
    if (i > 0) {
      // the beat before ended at its first frame check after its time
      EXPECT_GT(player.seen[i].overrunBefore, 0);
      EXPECT_LE(player.seen[i].overrunBefore, 33);
    }
  }
}

// A real clock moves on while the player works between two beats. That time belongs to the beat
// just ended: were it to count again, every later beat would start a little later for good.
TEST(BeatPlayer, TimeBetweenTwoBeatsNeverAddsUp) {
  PlayerRun player(1000);
  player.run()->clockStepPerRead = 1;
  setBeats(std::vector<int32_t>(50, 20));
  player.playLate(std::vector<int32_t>(50, 0));
  ASSERT_EQ(player.seen.size(), 50u);
  for (size_t i = 0; i < player.seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(elapsedMillis(player.seen[0].beatStart, player.seen[i].beatStart), 20 * static_cast<int32_t>(i));
  }
}

TEST(BeatPlayer, PictureIsClearedAndTheVeilMovesOnBeforeEverySixteenthBeat) {
  struct Case {
    int beats;
    int32_t startVeil;
    std::vector<int32_t> veilOfGroup;  // veil of beats 0-15, 16-31, ...
    bool carryPicture = false;         // a song that follows another in the same window
  } cases[] = {
      {1, 3, {4}},
      {16, 3, {4}},
      {17, 3, {4, 5}},
      {33, 6, {1, 2, 3}},
      {17, 3, {4, 5}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.beats << (c.carryPicture ? " carrying the picture" : ""));
    PlayerRun player(0);
    veilIndex = c.startVeil;
    setBeats(std::vector<int32_t>(c.beats, 100));
    player.paint();  // what the song before left
    player.playLate(std::vector<int32_t>(c.beats, 16), c.carryPicture);
    ASSERT_EQ(player.seen.size(), static_cast<size_t>(c.beats));
    for (int i = 0; i < c.beats; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(player.seen[i].veil, c.veilOfGroup.at(i / 16));
      EXPECT_EQ(player.seen[i].clearedBefore, i % 16 == 0 && !(i == 0 && c.carryPicture));
    }
    EXPECT_EQ(veilIndex, c.veilOfGroup.back());
  }
}

TEST(BeatPlayer, ASectionMarkedScheduleStartsItsVeilsAtTheMarks) {
  struct Case {
    const char* name;
    std::vector<uint8_t> variety;
    std::vector<int> clearedAt;
  } cases[] = {
      {"marks only", {2, 0, 0, 2, 0}, {0, 3}},
      {"the first beat unmarked still starts on black", {0, 1, 2, 0, 0}, {0, 2}},
      {"full variety is no mark", {1, 0, 1, 0, 1}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerRun player(0);
    veilIndex = 1;
    setBeats(std::vector<int32_t>(c.variety.size(), 100));
    beatVariety = c.variety;
    player.playLate(std::vector<int32_t>(c.variety.size(), 16));
    ASSERT_EQ(player.seen.size(), c.variety.size());
    int veil = 1;
    for (size_t i = 0; i < c.variety.size(); ++i) {
      SCOPED_TRACE(i);
      const bool cleared = std::find(c.clearedAt.begin(), c.clearedAt.end(), static_cast<int>(i)) != c.clearedAt.end();
      if (cleared) veil = veil % 6 + 1;
      EXPECT_EQ(player.seen[i].clearedBefore, cleared);
      EXPECT_EQ(player.seen[i].veil, veil);
    }
  }
}

TEST(BeatPlayer, NextVeilClearsAndCyclesOneToSix) {
  for (auto [before, after] : {std::pair{6, 1}, {3, 4}, {1, 2}, {5, 6}}) {
    PlayerRun player(0);
    currentCanvas().pixels()[5] = 0xFFFFFFFFu;
    veilIndex = before;
    nextVeil();
    EXPECT_EQ(veilIndex, after);
    EXPECT_EQ(currentCanvas().pixel(5, 0), 0xFF000000u);
  }
}

TEST(BeatPlayer, KeysAreForgottenAfterTheBeatsAndNothingIsAnimatedWithoutBeats) {
  struct Case {
    int32_t count;
    size_t animated;
  } cases[] = {{0, 0}, {-1, 0}, {-5, 0}, {3, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    PlayerRun player(0);
    setBeats(std::vector<int32_t>(c.count > 0 ? c.count : 0, 100));
    beatCount = c.count;
    veilIndex = 2;
    player.run()->keyDownAt(0, vkEscape);
    player.run()->typeAt(0, 'x');
    player.run()->keyDownAt(150, 'A');  // during the beats
    player.run()->typeAt(150, vkEscape);
    player.run()->advance(0);
    player.playLate(std::vector<int32_t>(3, 17));
    EXPECT_EQ(player.seen.size(), c.animated);
    if (c.animated == 0) {
      EXPECT_EQ(veilIndex, 2);
    }
    EXPECT_FALSE(keyDown(vkEscape));
    EXPECT_FALSE(keyDown('A'));
    EXPECT_EQ(nextChar(), 0);
  }
}
}  // namespace
