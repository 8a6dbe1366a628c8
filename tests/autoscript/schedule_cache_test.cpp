// The cache of analysed schedules: found again by content, made afresh when damaged, and never in
// the way when it cannot be written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "autoscript/schedule_cache.h"
#include "support/drum_song.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
// Puts the variables the cache reads back as they were, for the tests that run after.
class CacheEnvironment {
 public:
  CacheEnvironment() {
    for (size_t i = 0; i < 2; ++i) {
      const char* value = std::getenv(names_[i]);
      saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
    }
  }
  ~CacheEnvironment() {
    for (size_t i = 0; i < 2; ++i) saved_[i] ? setenv(names_[i], saved_[i]->c_str(), 1) : unsetenv(names_[i]);
  }

 private:
  const char* names_[2] = {"XDG_CACHE_HOME", "HOME"};
  std::optional<std::string> saved_[2];
};

class ScheduleCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = makeScratchFolder("kalvora-cache-test");
    ASSERT_FALSE(dir_.empty());
    setenv("XDG_CACHE_HOME", (dir_ / "cache").c_str(), 1);
    setenv("HOME", (dir_ / "home").c_str(), 1);
    song_ = (dir_ / "song.wav").string();
    ASSERT_TRUE(writeWav(song_, renderDrumSong({44100, 120, {{16, 1.0f, true}}}), 44100));
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string entryFor(const std::string& song) { return (dir_ / "cache/kalvora" / *cacheFileName(song)).string(); }

  CacheEnvironment environment_;
  fs::path dir_;
  std::string song_;
};

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
}  // namespace

TEST_F(ScheduleCacheTest, TheFirstRunKeepsTheScheduleAndTheNextReadsIt) {
  const ScheduleResult first = cachedSongSchedule(song_);
  ASSERT_EQ(first.error, "");
  ASSERT_FALSE(first.schedule.empty());
  EXPECT_EQ(first.schedule, analyseSongFile(song_).schedule);
  ASSERT_TRUE(fs::exists(entryFor(song_)));

  // A schedule that only the cache can hold proves where the second answer comes from.
  const BeatSchedule marker{{0, 1234, 2, 3}};
  writeBytes(entryFor(song_), encodeBeatScript(marker));
  EXPECT_EQ(cachedSongSchedule(song_).schedule, marker);

  // The same bytes under another name are the same song.
  const std::string moved = (dir_ / "renamed.flac.wav").string();
  fs::copy_file(song_, moved);
  EXPECT_EQ(cachedSongSchedule(moved).schedule, marker);
}

// An entry that is damaged, holds what no analysis makes, or is no file at all is passed by and
// the song analysed again: never trusted, never a crash, never a wait.
TEST_F(ScheduleCacheTest, AnEntryThatIsDamagedOrNoAnalysisOfOursIsMadeAfresh) {
  const BeatSchedule made = cachedSongSchedule(song_).schedule;
  const auto record = [](uint8_t variety, int32_t duration, uint8_t painting, uint8_t brush) {
    return encodeBeatScript({{0, 500, 1, 1}, {variety, duration, painting, brush}});
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } damaged[] = {
      {"empty", {}},
      {"cut inside its block", {5, 0, 0}},
      {"no beats", encodeBeatScript({})},
      {"a beat of no length", record(0, 0, 1, 1)},
      {"a beat of negative length", record(0, -500, 1, 1)},
      {"a beat of 24 days", record(0, INT32_MAX, 1, 1)},
      {"a painting kind there is none of", record(0, 500, paintingKindCount, 1)},
      {"a brush there is none of", record(0, 500, 1, noBrush)},
      {"a full variety no analysis writes", record(7, 500, 1, 1)},
  };
  for (const Case& c : damaged) {
    SCOPED_TRACE(c.name);
    writeBytes(entryFor(song_), c.bytes);
    EXPECT_EQ(cachedSongSchedule(song_).schedule, made);
    EXPECT_EQ(cachedSongSchedule(song_).schedule, made) << "the entry was not made afresh";
    EXPECT_GT(fs::file_size(entryFor(song_)), 4u);
  }
  for (const char* kind : {"folder", "FIFO"}) {
    SCOPED_TRACE(kind);
    fs::remove(entryFor(song_));
    if (kind == std::string("folder")) {
      fs::create_directories(entryFor(song_) + "/inside");
    } else {
      ASSERT_EQ(mkfifo(entryFor(song_).c_str(), 0600), 0);
    }
    EXPECT_EQ(cachedSongSchedule(song_).schedule, made);
    EXPECT_FALSE(fs::is_regular_file(entryFor(song_))) << "what stood in the entry's place was replaced";
    fs::remove_all(entryFor(song_));
  }
}

TEST_F(ScheduleCacheTest, AnUnusableCacheOnlyCostsTheTime) {
  // The cache's place is taken by a file, so no folder can be made there.
  writeBytes((dir_ / "cache").string(), {1, 2, 3});
  const ScheduleResult result = cachedSongSchedule(song_);
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.schedule, analyseSongFile(song_).schedule);

  unsetenv("XDG_CACHE_HOME");
  unsetenv("HOME");
  EXPECT_EQ(cachedSongSchedule(song_).schedule, result.schedule);
}

TEST_F(ScheduleCacheTest, ASongThatCannotBeReadIsAnError) {
  writeBytes(song_, {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'n', 'g'});
  const ScheduleResult result = cachedSongSchedule(song_);
  EXPECT_NE(result.error, "");
  EXPECT_TRUE(result.schedule.empty());
  EXPECT_NE(cachedSongSchedule((dir_ / "missing.ogg").string()).error, "");
}

TEST_F(ScheduleCacheTest, AStoppedAnalysisEndsAtOnceAndKeepsNothing) {
  // Stopped at each of its first looks: before the song is read, while hashing it, while
  // analysing it.
  for (int stopAt : {1, 2, 3, 5}) {
    SCOPED_TRACE(stopAt);
    int looks = 0;
    AnalysisWatch watch;
    watch.stopWanted = [&] { return ++looks >= stopAt; };
    const ScheduleResult result = cachedSongSchedule(song_, watch);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.error, "");
    EXPECT_TRUE(result.schedule.empty());
    EXPECT_LE(looks, stopAt + 1) << "it went on after being told to stop";
    EXPECT_FALSE(fs::exists(entryFor(song_)));
  }
  EXPECT_EQ(cachedSongSchedule(song_).schedule, analyseSongFile(song_).schedule);
}

TEST_F(ScheduleCacheTest, TheOpeningOfALongSongIsHandedOverFirstAndOnlyTheWholeSongIsKept) {
  // 40 s: the opening is the first 20.
  ASSERT_TRUE(writeWav(song_, renderDrumSong({44100, 120, {{48, 1.0f, true}, {32, 0.3f, false}}}), 44100));
  std::vector<BeatSchedule> openings;
  AnalysisWatch watch;
  watch.openingSeconds = 20;
  watch.opening = [&](BeatSchedule schedule) { openings.push_back(std::move(schedule)); };
  const ScheduleResult whole = cachedSongSchedule(song_, watch);
  ASSERT_EQ(whole.error, "");
  ASSERT_EQ(openings.size(), 1u);
  int64_t openingMs = 0;
  for (const BeatRecord& record : openings[0]) openingMs += record.duration;
  EXPECT_NEAR(openingMs, 20000, 500);
  // The opening changes nothing in the whole song's schedule, which is what the cache keeps.
  EXPECT_EQ(whole.schedule, analyseSongFile(song_).schedule);
  EXPECT_EQ(cachedSongSchedule(song_).schedule, whole.schedule);

  // A song no longer than the opening has none of its own.
  openings.clear();
  ASSERT_TRUE(writeWav(song_, renderDrumSong({44100, 120, {{30, 1.0f, true}}}), 44100));
  EXPECT_EQ(analyseSongFile(song_, watch).error, "");
  EXPECT_TRUE(openings.empty());
}

TEST_F(ScheduleCacheTest, ALongSongsOpeningDoesNotWaitForTheHashOfItsFile) {
  ASSERT_TRUE(writeWav(song_, renderDrumSong({44100, 120, {{48, 1.0f, true}, {32, 0.3f, false}}}), 44100));
  // The hash looks at the watch between megabytes; here each of its looks is held up until the
  // opening has been handed over, as a long file's hash would be by its length.
  const std::thread::id caller = std::this_thread::get_id();
  std::mutex mutex;
  std::condition_variable openingCame;
  bool opened = false;
  int heldLooks = 0;
  AnalysisWatch watch;
  watch.openingSeconds = 20;
  watch.opening = [&](BeatSchedule) {
    std::lock_guard lock(mutex);
    opened = true;
    openingCame.notify_all();
  };
  watch.stopWanted = [&] {
    if (std::this_thread::get_id() == caller) return false;
    std::unique_lock lock(mutex);
    // Bounded, so that a hash taken before the analysis fails the test instead of hanging it.
    if (openingCame.wait_for(lock, std::chrono::seconds(20), [&] { return opened; })) ++heldLooks;
    return false;
  };
  const ScheduleResult whole = cachedSongSchedule(song_, watch);
  ASSERT_EQ(whole.error, "");
  EXPECT_GT(heldLooks, 0);
  EXPECT_EQ(whole.schedule, analyseSongFile(song_).schedule);
  EXPECT_TRUE(fs::exists(entryFor(song_)));

  // A schedule the cache holds is the result, the analysis or no.
  const BeatSchedule planted = {{0, 1234, 1, 2}, {1, 500, 0, 0}};
  writeBytes(entryFor(song_), encodeBeatScript(planted));
  watch.stopWanted = {};
  EXPECT_EQ(cachedSongSchedule(song_, watch).schedule, planted);
}

TEST(ScheduleCacheFolder, FollowsTheBaseDirectoryRules) {
  struct Case {
    const char* xdg;
    const char* home;
    std::optional<std::string> folder;
  };
  const Case cases[] = {
      {"/x/cache", "/home/u", "/x/cache/kalvora"},
      {nullptr, "/home/u", "/home/u/.cache/kalvora"},
      {"", "/home/u", "/home/u/.cache/kalvora"},
      {"relative/cache", "/home/u", "/home/u/.cache/kalvora"},
      {nullptr, nullptr, std::nullopt},
  };
  CacheEnvironment environment;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
    c.xdg ? setenv("XDG_CACHE_HOME", c.xdg, 1) : unsetenv("XDG_CACHE_HOME");
    c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
    EXPECT_EQ(cacheFolder(), c.folder);
  }
}
