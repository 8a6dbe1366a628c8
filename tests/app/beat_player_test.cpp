// The beat player against the virtual clock, with stand-ins for animateBeat that keep its timing:
// a beat returns at the first check after its time is up (or at once when that time is already
// past or its painting index is not 0 to 4).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "app/beat_player.h"
#include "platform/clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/window.h"
#include "platform/window_state.h"

namespace {
int32_t later(int32_t time, int32_t ms) {
  return static_cast<int32_t>(static_cast<uint32_t>(time) + static_cast<uint32_t>(ms));
}

BeatSchedule beatsOf(const std::vector<int32_t>& durations, const std::vector<uint8_t>& paintings = {},
                     const std::vector<uint8_t>& varieties = {}) {
  BeatSchedule schedule;
  for (size_t i = 0; i < durations.size(); ++i) {
    schedule.push_back({varieties.empty() ? uint8_t{0} : varieties.at(i), durations[i],
                        paintings.empty() ? uint8_t{0} : paintings.at(i), 0});
  }
  return schedule;
}

enum class Veil { kept, fresh, overPicture };

struct BeatSeen {
  int32_t enteredAt;
  int32_t beatStart;
  Veil veil;  // what the player asked for right before the beat
};

// A stand-in for the animation in a small window, keeping its timing: a beat returns at the first
// check after its time is up (or at once when that time is already past or its painting index is
// not 0 to 4). It writes down what each beat saw when it began.
class PlayerRun : public BeatPainter {
 public:
  explicit PlayerRun(int32_t start) : run_(start) {
    openWindow(64, 64, true, 60, 0);
    frameTimer_ = createTimer(60.0f);
  }
  HeadlessRun& run() { return run_; }

  void nextVeil() override { veil_ = Veil::fresh; }
  void nextVeilOverPicture() override { veil_ = Veil::overPicture; }
  Outcome animateBeat(const BeatRecord& beat, int32_t beatStart) override {
    seen.push_back({millisecs(), beatStart, veil_});
    veil_ = Veil::kept;
    const float duration = static_cast<float>(beat.duration);
    if (beat.painting > 4) return Outcome::goOn();
    if (framed_) {
      while (static_cast<float>(elapsedMillis(beatStart, millisecs())) <= duration) {
        presentFrame();
        waitTimer(frameTimer_);
      }
    } else if (static_cast<float>(elapsedMillis(beatStart, millisecs())) <= duration) {
      run_->setTime(later(beatStart, beat.duration + lateBy_.at(seen.size() - 1)));
    }
    return Outcome::goOn();
  }

  // Each beat ends lateBy[i] ms after its time is up; the overrun the player was left with.
  int32_t playLate(const BeatSchedule& beats, const std::vector<int32_t>& lateBy, bool carryPicture = false) {
    lateBy_ = lateBy;
    BeatPlayer player(beats, millisecs);
    EXPECT_TRUE(player.playBeats(*this, carryPicture).goesOn());
    return player.beatOverrun();
  }
  // As playLate, with the music first heard at heardAt: the clock holds until then, as the
  // playback clock does.
  void playHeardAt(const BeatSchedule& beats, int32_t heardAt) {
    lateBy_ = std::vector<int32_t>(beats.size(), 0);
    const auto held = [heardAt] { return elapsedMillis(heardAt, millisecs()) < 0 ? heardAt : millisecs(); };
    BeatPlayer player(beats, held, [heardAt] { return elapsedMillis(heardAt, millisecs()) < 0; });
    EXPECT_TRUE(player.playBeats(*this).goesOn());
  }
  // Each beat draws frames paced as the animation paces them until a check finds its time up.
  void playFramed(const BeatSchedule& beats) {
    framed_ = true;
    EXPECT_TRUE(BeatPlayer(beats, millisecs).playBeats(*this).goesOn());
  }

  std::vector<BeatSeen> seen;

 private:
  HeadlessRun run_;
  TimerPtr frameTimer_;
  Veil veil_ = Veil::kept;
  std::vector<int32_t> lateBy_;
  bool framed_ = false;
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
    // The overrun after each beat: the schedule played up to it.
    const BeatSchedule beats = beatsOf(c.durations, c.paintings);
    std::vector<int32_t> overruns;
    for (size_t n = 1; n <= beats.size(); ++n) {
      overruns.push_back(PlayerRun(c.clock).playLate(BeatSchedule(beats.begin(), beats.begin() + static_cast<long>(n)), c.lateBy));
    }
    PlayerRun player(c.clock);
    player.playLate(beats, c.lateBy);
    ASSERT_EQ(player.seen.size(), c.durations.size());
    std::vector<int32_t> starts, entered;
    for (const BeatSeen& beat : player.seen) {
      starts.push_back(elapsedMillis(c.clock, beat.beatStart));
      entered.push_back(elapsedMillis(c.clock, beat.enteredAt));
    }
    EXPECT_EQ(starts, c.starts);
    EXPECT_EQ(entered, c.entered);
    EXPECT_EQ(overruns, c.overruns);
  }
}

// The music is started but not heard for a while (a sound server's queue, the tail of the song
// before): the first beat, and so its first frame, waits for the sound instead of being shown
// before it and then standing still.
TEST(BeatPlayer, TheFirstBeatBeginsWhenTheMusicIsHeard) {
  PlayerRun player(1000);
  player.playHeardAt(beatsOf({300, 200}), 1240);
  ASSERT_EQ(player.seen.size(), 2u);
  EXPECT_GE(player.seen[0].enteredAt, 1240);
  EXPECT_LE(player.seen[0].enteredAt, 1242);
  EXPECT_EQ(player.seen[0].beatStart, player.seen[0].enteredAt);
  EXPECT_EQ(player.seen[1].beatStart, player.seen[0].beatStart + 300);
}

TEST(BeatPlayer, PacedFramesNeverLetTheScheduleDrift) {
  PlayerRun player(3000);
  player.playFramed(beatsOf(std::vector<int32_t>(40, 250)));
  ASSERT_EQ(player.seen.size(), 40u);
  for (size_t i = 0; i < player.seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(player.seen[i].beatStart, 3000 + 250 * static_cast<int32_t>(i));
    if (i > 0) {
      // the beat before ended at its first frame check after its time
      const int32_t overrunBefore = elapsedMillis(player.seen[i].beatStart, player.seen[i].enteredAt);
      EXPECT_GT(overrunBefore, 0);
      EXPECT_LE(overrunBefore, 33);
    }
  }
}

// A real clock moves on while the player works between two beats. That time belongs to the beat
// just ended: were it to count again, every later beat would start a little later for good.
TEST(BeatPlayer, TimeBetweenTwoBeatsNeverAddsUp) {
  PlayerRun player(1000);
  player.run()->clockStepPerRead = 1;
  player.playLate(beatsOf(std::vector<int32_t>(50, 20)), std::vector<int32_t>(50, 0));
  ASSERT_EQ(player.seen.size(), 50u);
  for (size_t i = 0; i < player.seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(elapsedMillis(player.seen[0].beatStart, player.seen[i].beatStart), 20 * static_cast<int32_t>(i));
  }
}

TEST(BeatPlayer, ANewVeilBeforeEverySixteenthBeat) {
  struct Case {
    int beats;
    bool carryPicture;  // a song that follows another in the same window
  } cases[] = {{1, false}, {16, false}, {17, false}, {33, false}, {17, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.beats << (c.carryPicture ? " carrying the picture" : ""));
    PlayerRun player(0);
    player.playLate(beatsOf(std::vector<int32_t>(c.beats, 100)), std::vector<int32_t>(c.beats, 16), c.carryPicture);
    ASSERT_EQ(player.seen.size(), static_cast<size_t>(c.beats));
    for (int i = 0; i < c.beats; ++i) {
      SCOPED_TRACE(i);
      const Veil expected = i == 0 && c.carryPicture ? Veil::overPicture : i % 16 == 0 ? Veil::fresh : Veil::kept;
      EXPECT_EQ(player.seen[i].veil, expected);
    }
  }
}

TEST(BeatPlayer, ASectionMarkedScheduleStartsItsVeilsAtTheMarks) {
  struct Case {
    const char* name;
    std::vector<uint8_t> variety;
    std::vector<int> freshAt;
  } cases[] = {
      {"marks only", {2, 0, 0, 2, 0}, {0, 3}},
      {"the first beat unmarked still starts on black", {0, 1, 2, 0, 0}, {0, 2}},
      {"full variety is no mark", {1, 0, 1, 0, 1}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerRun player(0);
    player.playLate(beatsOf(std::vector<int32_t>(c.variety.size(), 100), {}, c.variety),
                    std::vector<int32_t>(c.variety.size(), 16));
    ASSERT_EQ(player.seen.size(), c.variety.size());
    for (size_t i = 0; i < c.variety.size(); ++i) {
      SCOPED_TRACE(i);
      const bool fresh = std::find(c.freshAt.begin(), c.freshAt.end(), static_cast<int>(i)) != c.freshAt.end();
      EXPECT_EQ(player.seen[i].veil, fresh ? Veil::fresh : Veil::kept);
    }
  }
}

TEST(BeatPlayer, KeysAreForgottenAfterTheBeats) {
  for (size_t count : {0, 3}) {
    SCOPED_TRACE(count);
    PlayerRun player(0);
    player.run()->keyDownAt(0, vkEscape);
    player.run()->typeAt(0, 'x');
    player.run()->keyDownAt(150, 'A');  // during the beats
    player.run()->typeAt(150, vkEscape);
    player.run()->advance(0);
    player.playLate(beatsOf(std::vector<int32_t>(count, 100)), std::vector<int32_t>(3, 17));
    EXPECT_EQ(player.seen.size(), count);
    EXPECT_FALSE(keyDown(vkEscape));
    EXPECT_FALSE(keyDown('A'));
    EXPECT_EQ(nextChar(), 0);
  }
}
}  // namespace
