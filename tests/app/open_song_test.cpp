// Which beats a song gets, and what is said when it cannot be opened: the same for the player and
// the export.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "app/open_song.h"
#include "app/program_files.h"

// Puts every case in one scratch folder: songs with a script, none, or something unreadable in its
// place, and then opens each through openSong. The schedule found for plain.ogg, which has no
// script, is the reference for dangling.ogg, whose link leads nowhere. Files are made by bare name
// but opened through folder /, so the scratch folder has to be the working directory.
TEST(OpenSong, TheScriptBesideTheSongOrTheAnalysisOrWhyNot) {
  ScratchFolder folder;
  const BeatSchedule scripted{{0, 100, 3, 4}};
  placeSong("scripted.ogg");
  writeFile("scripted.script", encodeBeatScript(scripted));
  placeSong("plain.ogg");
  placeSong("dangling.ogg");
  std::filesystem::create_symlink("nowhere.script", "dangling.script");  // as good as none
  placeSong("folder.ogg");
  std::filesystem::create_directory("folder.script");
  placeSong("fifo.ogg");
  // Opening a FIFO for plain reading waits for a writer, and none comes here, so an openSong that
  // opened before checking the file's type would hang this test instead of failing it.
  ASSERT_EQ(mkfifo("fifo.script", 0600), 0);
  ASSERT_EQ(mkfifo("song-fifo.ogg", 0600), 0);
  writeFile("notes.ogg", {'n', 'o', 't', 'e', 's'});
  const BeatSchedule analysed = std::get<OpenedSong>(openSong(folder / "plain.ogg")).schedule;
  ASSERT_FALSE(analysed.empty());

  struct Case {
    const char* song;
    std::optional<BeatSchedule> schedule;  // none: the fault's line
    std::string line;
  } cases[] = {
      {"scripted.ogg", scripted, ""},
      {"dangling.ogg", analysed, ""},
      {"folder.ogg", std::nullopt, "cannot read the beat script " + folder / "folder.script" + ": it is a folder"},
      {"fifo.ogg", std::nullopt, "cannot read the beat script " + folder / "fifo.script" + ": it is not a regular file"},
      {"song-fifo.ogg", std::nullopt, "cannot play " + folder / "song-fifo.ogg" + ": it is not a regular file"},
      {"missing.ogg", std::nullopt, "cannot read " + folder / "missing.ogg" + ": No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.song);
    const auto opened = openSong(folder / c.song);
    if (c.schedule) {
      // The streamed std::get runs only when the assertion fails; on an OpenedSong it would throw.
      ASSERT_TRUE(std::holds_alternative<OpenedSong>(opened)) << std::get<SongFault>(opened).line();
      EXPECT_NE(std::get<OpenedSong>(opened).sound, nullptr);
      EXPECT_EQ(std::get<OpenedSong>(opened).schedule, *c.schedule);
    } else {
      ASSERT_TRUE(std::holds_alternative<SongFault>(opened));
      EXPECT_EQ(std::get<SongFault>(opened).line(), c.line);
    }
  }
  // This one is a regular, readable file, so the fault has to come from its contents.
  const auto notes = openSong(folder / "notes.ogg");
  ASSERT_TRUE(std::holds_alternative<SongFault>(notes));
  EXPECT_EQ(std::get<SongFault>(notes).kind, SongFault::Kind::cannotPlay);
}
