// A song made ready on a thread of its own: the script beside it read, a long song's analysis
// stopped when the song is no longer wanted, and a file that will not open left waiting alone.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "app/prepared_song.h"
#include "app/program_files.h"
#include "autoscript/schedule_cache.h"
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

TEST(PreparedSong, ASongStuckInOpeningAFileIsLeftToItselfWhenNoLongerWanted) {
  ScratchFolder folder;
  placeSong("song.ogg");
  // Its cache entry is a FIFO that no one writes to.
  const std::string entry = *cacheFolder() + "/" + *cacheFileName(folder / "song.ogg");
  std::filesystem::create_directories(*cacheFolder());
  std::filesystem::remove(entry);  // an earlier test may have analysed the same song
  ASSERT_EQ(mkfifo(entry.c_str(), 0600), 0);
  { PreparedSong song(folder / "song.ogg"); }  // returns, whatever the worker waits for
  // A writer that comes and goes lets a worker still waiting find an empty entry and end.
  const int writer = open(entry.c_str(), O_WRONLY | O_NONBLOCK);
  if (writer >= 0) close(writer);
  std::filesystem::remove(entry);  // the cache is the test process's, shared with later tests
}
