// Songs named on the command line, under the headless backend: each in turn, with the script
// beside it or the one made from its music, and songs that cannot be played told and skipped.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "animation/animator.h"
#include "app/program_files.h"
#include "app/song_playlist.h"
#include "autoscript/schedule_cache.h"
#include "platform/clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/input.h"
#include "platform/ogg_encode.h"
#include "support/bad_songs.h"

namespace {
using Call = HeadlessBackend::SoundCall;

// A second of a sine as Ogg Vorbis, longer than the quarter-second fixture.
void placeSecondLongSong(const std::string& path) {
  writeFile(path, oggtest::encode(22050, 1, 22050, oggtest::sine(440, 22050)));
}

std::vector<std::string> playedPaths(const HeadlessBackend& backend) {
  std::vector<std::string> paths;
  for (const Call& call : backend.soundCalls()) {
    if (call.kind == Call::play) paths.push_back(call.path);
  }
  return paths;
}
}  // namespace

TEST(SongPlaylist, PlaysEachSongInTurnAfterTheOneBeforeHasEnded) {
  ScratchFolder folder;
  placeSecondLongSong("long.ogg");
  writeFile("long.script", block(1, {{0, 200, 0, 0}}));  // the music plays on after its beat
  placeSong("short.flac.ogg");                           // a quarter second under two beats
  writeFile("short.flac.script", block(2, {{0, 300, 1, 1}, {0, 300, 2, 2}}));
  placeSong("plain");  // no script beside it: its beats are found in the music
  HeadlessRun run(1000);
  run->keyDownAt(20000, vkEscape);
  const std::vector<std::string> songs = {folder / "long.ogg", folder / "short.flac.ogg", folder / "plain"};
  EXPECT_EQ(run.run([&] { return playSongs(songs); }), std::nullopt);

  EXPECT_EQ(playedPaths(run.backend()), songs);
  const auto& calls = run->soundCalls();
  ASSERT_EQ(calls.size(), 3u);
  // The next song waits for the music when it is longer than the beats, and for the beats when
  // they are longer than the music (up to a frame and a timer tick late).
  EXPECT_GE(elapsedMillis(calls[0].time, calls[1].time), 1000);
  EXPECT_LE(elapsedMillis(calls[0].time, calls[1].time), 1000 + 17 + 16);
  EXPECT_GE(elapsedMillis(calls[1].time, calls[2].time), 600);
  EXPECT_LE(elapsedMillis(calls[1].time, calls[2].time), 600 + 2 * 17);
  EXPECT_TRUE(run->messages().empty());
  // The last song had no script: its beats were found in the music and kept in the cache.
  const ScheduleResult cached = cachedSongSchedule(folder / "plain");
  ASSERT_EQ(cached.error, "");
  ASSERT_FALSE(cached.schedule.empty());
  EXPECT_EQ(cached.schedule.at(0).fullVariety, sectionStartMark);
}

// In a list, a song that cannot be played is told over the picture for a few seconds and the list
// goes on by itself (a box would hold it up until someone clicks it); a single song keeps the box.
// Either way one English line on the terminal says why.
TEST(SongPlaylist, SongsThatCannotPlayAreToldAndSkipped) {
  ScratchFolder folder;
  writeFile("notes.ogg", {'n', 'o', 't', 'e', 's'});
  placeSong("good.ogg");
  writeFile("good.script", block(1, {{0, 100, 0, 0}}));
  placeSong("broken.ogg");
  writeFile("broken.script", block(3, {{0, 100, 0, 0}}));  // ends inside its block
  std::filesystem::create_directories("folder.ogg");
  placeSong("huge.ogg");
  writeFile("huge.script", {});
  std::filesystem::resize_file("huge.script", 300 << 20);  // sparse: no room taken
  struct Case {
    const char* name;
    std::vector<std::string> songs;
    std::optional<int> status;
    std::vector<std::string> played;
    std::vector<std::string> told;  // the files named, in order
    const char* why;                // what the terminal says of the last
  } cases[] = {
      {"not audio, then a song", {"notes.ogg", "good.ogg"}, std::nullopt, {"good.ogg"}, {"notes.ogg"}, "not an audio file"},
      {"a folder given as a song", {"folder.ogg", "good.ogg"}, std::nullopt, {"good.ogg"}, {"folder.ogg"}, "it is a folder"},
      {"a damaged script", {"broken.ogg", "good.ogg"}, std::nullopt, {"good.ogg"}, {"broken.script"}, "it ends inside a block\n"},
      {"a script too large", {"huge.ogg", "good.ogg"}, std::nullopt, {"good.ogg"}, {"huge.script"}, "it is larger than 256 MiB\n"},
      {"nothing playable", {"notes.ogg", "broken.ogg"}, 1, {}, {"notes.ogg", "broken.script"}, "ends inside a block"},
      {"a single song", {"notes.ogg"}, 1, {}, {"notes.ogg"}, "not an audio file"},
      {"a single song with a damaged script", {"broken.ogg"}, 1, {}, {"broken.script"}, "ends inside a block"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> songs, played;
    for (const std::string& name : c.songs) songs.push_back(folder / name);
    for (const std::string& name : c.played) played.push_back(folder / name);
    HeadlessRun run(0);
    run->keyDownAt(20000, vkEscape);
    testing::internal::CaptureStderr();
    EXPECT_EQ(run.run([&] { return playSongs(songs); }), c.status);
    const std::string stderrText = testing::internal::GetCapturedStderr();
    EXPECT_EQ(playedPaths(run.backend()), played);
    // One English line on the terminal for each.
    EXPECT_EQ(std::count(stderrText.begin(), stderrText.end(), '\n'), static_cast<long>(c.told.size())) << stderrText;
    EXPECT_NE(stderrText.find(c.why), std::string::npos) << stderrText;
    if (songs.size() == 1) {
      ASSERT_EQ(run->messages().size(), c.told.size());
      for (size_t k = 0; k < c.told.size(); ++k) {
        EXPECT_NE(run->messages()[k].text.find("'" + folder / c.told[k] + "'"), std::string::npos)
            << run->messages()[k].text;
        EXPECT_EQ(run->messages()[k].caption, "Kalvora");
      }
      continue;
    }
    EXPECT_TRUE(run->messages().empty());
    // The words are shown over the picture for 4 s each; the picture itself keeps no trace of them.
    int32_t shownFrom = -1, shownMillis = 0;
    for (const auto& frame : run->frames()) {
      const bool noted = frame.picture.at(0, 639) == 0xFF000000u && frame.picture.at(0, 639 - 40) == 0xFF000000u &&
                         std::count(frame.picture.pixels.end() - 640 * 40, frame.picture.pixels.end(), 0xFFC8C8C8u) > 100;
      if (noted && shownFrom < 0) shownFrom = frame.time;
      if (!noted && shownFrom >= 0) {
        shownMillis += frame.time - shownFrom;
        shownFrom = -1;
      }
    }
    if (shownFrom >= 0) shownMillis += run->frames().back().time - shownFrom;
    EXPECT_NEAR(shownMillis, 4000 * static_cast<int32_t>(c.told.size()), 50);
  }
}

// The window's font has ASCII only: a name beyond it is spelt as the font can draw it, so the note
// about a file named with umlauts and dashes reads as if it had been named in ASCII.
TEST(SongPlaylist, TheNoteSpellsANameBeyondAsciiInTheWindowsFont) {
  ScratchFolder folder;
  placeSong("good.ogg");
  writeFile("good.script", block(1, {{0, 100, 0, 0}}));
  const auto noteOf = [&](const std::string& name) {
    writeFile(name, {'n', 'o', 't', 'e', 's'});
    HeadlessRun run(0);
    testing::internal::CaptureStderr();
    run.run([&] { return playSongs({folder / name, folder / "good.ogg"}); });
    testing::internal::GetCapturedStderr();
    // The first frame with the note's band along the bottom.
    for (const auto& frame : run->frames()) {
      if (frame.picture.at(0, 639) == 0xFF000000u && frame.picture.at(0, 639 - 40) == 0xFF000000u) {
        return std::vector<uint32_t>(frame.picture.pixels.end() - 640 * 48, frame.picture.pixels.end());
      }
    }
    return std::vector<uint32_t>{};
  };
  const std::vector<uint32_t> spelt = noteOf("\u00c4rger \u2013 gr\u00fc\u00dfe.ogg");
  ASSERT_FALSE(spelt.empty());
  EXPECT_EQ(spelt, noteOf("Aerger - gruesse.ogg"));
}

// What a probe with bad songs found: the line on the terminal gives the real reason, and an Ogg
// Vorbis song cut short plays up to the cut.
TEST(SongPlaylist, BadSongsAreToldWithTheRealReason) {
  ScratchFolder folder;
  writeFile("tag.mp3", badsongs::tagOnlyMp3());
  writeFile("rate0.wav", badsongs::wavWithRateZero());
  badsongs::makeSymlinkLoop(folder / "loop.ogg");
  writeFile("cut.ogg", badsongs::cutVorbis());
  writeFile("cut.script", block(1, {{0, 100, 0, 0}}));
  std::vector<std::string> songs;
  for (const char* name : {"tag.mp3", "rate0.wav", "loop.ogg", "cut.ogg"}) songs.push_back(folder / name);
  HeadlessRun run(0);
  run->keyDownAt(30000, vkEscape);
  testing::internal::CaptureStderr();
  run.run([&] { return playSongs(songs); });
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(playedPaths(run.backend()), std::vector<std::string>{folder / "cut.ogg"});
  const char* reasons[] = {"no MP3 audio in the file", "the header gives no sample rate, channel count or format",
                           "Too many levels of symbolic links",
                           "the file is damaged partway; it was played up to the damage"};
  std::string expected;
  for (size_t k = 0; k < songs.size(); ++k) expected += "kalvora: cannot play '" + songs[k] + "': " + reasons[k] + "\n";
  EXPECT_EQ(said, expected);
}

TEST(SongPlaylist, EscapeOrACloseRequestIsAnsweredWhileASongsFilesAreStillBeingOpened) {
  ScratchFolder folder;
  placeSong("song.ogg");
  // Its cache entry is a FIFO that no one writes to: a start-up that read it would wait.
  const std::string entry = *cacheFolder() + "/" + *cacheFileName(folder / "song.ogg");
  std::filesystem::create_directories(*cacheFolder());
  std::filesystem::remove(entry);  // an earlier test may have analysed the same song
  ASSERT_EQ(mkfifo(entry.c_str(), 0600), 0);
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "close request");
    HeadlessRun run(0);
    run->busyPollLimit = 4;  // the wait polls without sleeping: let the clock reach the stop
    if (escape) {
      run->keyDownAt(700, vkEscape);
    } else {
      run->closeAt(700);
    }
    EXPECT_EQ(run.run([&] { return playSongs({folder / "song.ogg"}); }), 0);
    EXPECT_LE(run->clock(), 700 + 100);
  }
  // Workers that did wait find an empty entry once a writer has come and gone.
  const int writer = open(entry.c_str(), O_WRONLY | O_NONBLOCK);
  if (writer >= 0) close(writer);
  std::filesystem::remove(entry);  // the cache is the test process's, shared with later tests
}

TEST(SongPlaylist, AfterTheLastSongTheWindowClosesOrStaysOrTheListStartsAgain) {
  ScratchFolder folder;
  placeSecondLongSong("a.ogg");
  writeFile("a.script", block(1, {{0, 300, 0, 0}}));  // the music plays on after its beat
  struct Case {
    const char* name;
    PlaylistOptions::End end;
    size_t plays;             // up to Escape, held at 10 s
    std::optional<int32_t> endsAt;  // after the first song's music started; none: at Escape
  } cases[] = {
      {"closes 2 s after the music", PlaylistOptions::End::close, 1, 1000 + 2000},
      {"stays until Escape", PlaylistOptions::End::stay, 1, std::nullopt},
      {"starts again", PlaylistOptions::End::repeat, 10, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessRun run(0);
    int32_t start = 0;
    PlaylistOptions options;
    options.end = c.end;
    options.watch = [&](Animator&) {
      start = millisecs();
      run->keyDownAt(start + 10000, vkEscape);
    };
    const std::optional<int> status = run.run([&] { return playSongs({folder / "a.ogg"}, options); });
    EXPECT_NE(status, std::optional<int>(1));
    EXPECT_EQ(playedPaths(run.backend()).size(), c.plays);
    const int32_t ended = elapsedMillis(start, millisecs());
    EXPECT_GE(ended, c.endsAt.value_or(10000));
    EXPECT_LE(ended, c.endsAt.value_or(10000) + 17);
  }
}

TEST(SongPlaylist, SongsDroppedOnTheWindowPlayNextInTheOrderTheyCame) {
  ScratchFolder folder;
  for (const char* name : {"a.ogg", "b.ogg", "dropped/c.ogg", "dropped/d.ogg", "e.ogg", "f.ogg", "late.ogg"}) {
    placeSecondLongSong(name);
    std::string script = name;
    writeFile(script.replace(script.size() - 4, 4, ".script"), block(1, {{0, 300, 0, 0}}));
  }
  writeFile("notes.ogg", {'n', 'o', 't', 'e', 's'});
  HeadlessRun run(0);
  PlaylistOptions options;
  options.end = PlaylistOptions::End::stay;
  options.watch = [&](Animator&) {
    const int32_t start = millisecs();
    // During the first song: a song, then a folder, then something that is no song.
    run->dropAt(start + 200, folder / "b.ogg");
    run->dropAt(start + 400, folder / "dropped");
    run->dropAt(start + 500, folder / "gone.ogg");
    // While the note about notes.ogg is shown (from about 4 s to 8 s): no song plays meanwhile.
    run->dropAt(start + 6000, folder / "f.ogg");
    // After the list, while the window stays.
    run->dropAt(start + 13000, folder / "late.ogg");
    run->keyDownAt(start + 16000, vkEscape);
  };
  testing::internal::CaptureStderr();
  run.run([&] { return playSongs({folder / "a.ogg", folder / "notes.ogg", folder / "e.ogg"}, options); });
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(playedPaths(run.backend()),
            (std::vector<std::string>{folder / "a.ogg", folder / "b.ogg", folder / "dropped/c.ogg",
                                      folder / "dropped/d.ogg", folder / "f.ogg", folder / "e.ogg",
                                      folder / "late.ogg"}));
  EXPECT_NE(said.find("gone.ogg"), std::string::npos) << said;
}
