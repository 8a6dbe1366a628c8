// A song made ready on a thread of its own: the script beside it read, a long song's analysis
// stopped when the song is no longer wanted, and a FIFO in the cache never waited on.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "app/beat_player.h"
#include "app/prepared_song.h"
#include "app/program_files.h"
#include "autoscript/schedule_cache.h"
#include "platform/headless/headless_backend.h"
#include "schedule/schedule_splice.h"
#include "support/drum_song.h"

namespace {
bool cacheHoldsAnything() {
  const std::optional<std::string> folder = cacheFolder();
  std::error_code ignored;
  return folder && std::filesystem::exists(*folder) && !std::filesystem::is_empty(*folder, ignored);
}
}  // namespace

TEST(PreparedSong, TakesTheScriptBesideTheSongOrSaysItCannotBeRead) {
  ScratchFolder folder;
  placeSong("good.ogg");
  writeFile("good.script", block(1, {{0, 100, 3, 4}}));
  placeSong("broken.ogg");
  writeFile("broken.script", block(3, {{0, 100, 0, 0}}));
  writeFile("notes.ogg", {'n', 'o', 't', 'e', 's'});

  PreparedSong good(folder / "good.ogg");
  ASSERT_TRUE(good.ready(std::chrono::seconds(60)));
  ASSERT_NE(good.sound(), nullptr);
  EXPECT_EQ(good.firstSchedule(), (BeatSchedule{{0, 100, 3, 4}}));
  EXPECT_TRUE(good.finished());
  EXPECT_EQ(good.takeWholeSchedule(), std::nullopt);

  PreparedSong broken(folder / "broken.ogg");
  ASSERT_TRUE(broken.ready(std::chrono::seconds(60)));
  EXPECT_EQ(broken.firstSchedule(), std::nullopt);
  EXPECT_EQ(broken.scriptPath(), folder / "broken.script");
  EXPECT_EQ(broken.error(), "it ends inside a block");

  PreparedSong notes(folder / "notes.ogg");
  ASSERT_TRUE(notes.ready(std::chrono::seconds(60)));
  EXPECT_EQ(notes.sound(), nullptr);
  EXPECT_NE(notes.error(), "");
}

TEST(PreparedSong, ALongSongStartsWithItsOpeningAndItsAnalysisStopsWhenNoLongerWanted) {
  ScratchFolder folder;
  // Ten minutes at a low rate: its opening is ready long before the whole song is analysed.
  ASSERT_TRUE(writeWav(folder / "long.wav", renderDrumSong({8000, 120, {{1200, 1.0f, true}}}), 8000));
  {
    PreparedSong song(folder / "long.wav");
    ASSERT_TRUE(song.ready(std::chrono::seconds(60)));
    ASSERT_FALSE(song.finished()) << "the whole song was analysed before the opening was handed over";
    const std::optional<BeatSchedule> first = song.firstSchedule();
    ASSERT_TRUE(first);
    // Carried on to the song's length, so that the picture goes on until the whole song's come.
    int64_t ms = 0;
    for (const BeatRecord& record : *first) ms += record.duration;
    EXPECT_GE(ms, 600000);
  }
  // Dropped before its end, the analysis left nothing in the cache.
  EXPECT_FALSE(cacheHoldsAnything());
}

TEST(PreparedSong, TheWholeSongsScheduleTakesOverFromTheOpeningsAtItsNextSectionStart) {
  ScratchFolder folder;
  // 48 s in three parts; the opening is its first 20 s.
  ASSERT_TRUE(writeWav(folder / "long.wav",
                       renderDrumSong({22050, 120, {{32, 1.0f, true}, {32, 0.3f, false}, {32, 1.0f, true, true}}}),
                       22050));
  PreparedSong song(folder / "long.wav");
  ASSERT_TRUE(song.ready(std::chrono::seconds(60)));
  const BeatSchedule opening = *song.firstSchedule();

  // Beats painted on a clock of their own, each taking exactly its time. The whole song's
  // schedule is waited for during the first beat, so that it takes over from the second on.
  struct Stand : BeatPainter {
    PreparedSong& song;
    int32_t now = 0;
    std::vector<BeatRecord> painted;
    explicit Stand(PreparedSong& s) : song(s) {}
    void nextVeil() override {}
    void nextVeilOverPicture() override {}
    Outcome animateBeat(const BeatRecord& beat, int32_t beatStart) override {
      while (painted.empty() && !song.finished()) song.ready(std::chrono::milliseconds(10));
      painted.push_back(beat);
      now = beatStart + std::max(beat.duration, 0);
      return Outcome::goOn();
    }
  } painter(song);
  BeatPlayer player(opening, [&] { return painter.now; });
  player.setScheduleUpdate([&](size_t next, BeatSchedule& playing) { return next > 0 && song.takeOver(next, playing); });
  HeadlessRun run;
  EXPECT_EQ(run.run([&] { return player.playBeats(painter); }), std::nullopt);

  const ScheduleResult whole = cachedSongSchedule(folder / "long.wav");
  ASSERT_EQ(whole.error, "");
  ASSERT_EQ(painter.painted, player.schedule());
  // The opening's first beat, then the whole song's schedule from its first section start after
  // it, at that section's own time; what lies between comes from the opening.
  size_t k = 0;
  while (k < whole.schedule.size() && (whole.schedule[k].fullVariety != sectionStartMark ||
                                       scheduleMillisBefore(whole.schedule, k) < opening.front().duration)) {
    ++k;
  }
  ASSERT_LT(k, whole.schedule.size());
  const int64_t sectionAt = scheduleMillisBefore(whole.schedule, k);
  const BeatSchedule& played = player.schedule();
  size_t at = 0;
  while (at < played.size() && scheduleMillisBefore(played, at) < sectionAt) ++at;
  ASSERT_EQ(scheduleMillisBefore(played, at), sectionAt);
  EXPECT_EQ(BeatSchedule(played.begin() + static_cast<std::ptrdiff_t>(at), played.end()),
            BeatSchedule(whole.schedule.begin() + static_cast<std::ptrdiff_t>(k), whole.schedule.end()));
  EXPECT_EQ(played.front(), opening.front());
  EXPECT_NE(opening, whole.schedule);
}

// A FIFO where the song's cache entry belongs is no entry: it is neither waited on nor replaced,
// and the song gets its analysed beats.
TEST(PreparedSong, AFifoInTheCacheIsPassedBy) {
  ScratchFolder folder;
  placeSong("song.ogg");
  const std::string entry = *cacheFolder() + "/" + *cacheFileName(folder / "song.ogg");
  std::filesystem::create_directories(*cacheFolder());
  std::filesystem::remove(entry);  // an earlier test may have analysed the same song
  ASSERT_EQ(mkfifo(entry.c_str(), 0600), 0);
  {
    PreparedSong song(folder / "song.ogg");
    EXPECT_TRUE(song.ready(std::chrono::seconds(60)));
    EXPECT_EQ(song.firstSchedule(), analyseSongFile(folder / "song.ogg").schedule);
  }
  EXPECT_TRUE(std::filesystem::is_fifo(entry));
  // A writer that comes and goes lets a worker that did wait find an empty entry and end.
  const int writer = open(entry.c_str(), O_WRONLY | O_NONBLOCK);
  if (writer >= 0) close(writer);
  std::filesystem::remove(entry);  // the cache is the test process's, shared with later tests
}
