// The command line of both programs: the option table, songs and folders, and the errors that
// end the program before anything opens.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/command_line.h"
#include "app/program_files.h"
#include "app/song_paths.h"

TEST(CommandLine, ParsesOptionsAndSongs) {
  struct Case {
    const char* name;
    ProgramKind kind;
    std::vector<std::string> args;
    std::vector<std::string> songs;
    bool help, version;
    std::string error;  // empty: a good line
  } cases[] = {
      {"no arguments", ProgramKind::player, {}, {}, false, false, ""},
      {"one song", ProgramKind::player, {"a.flac"}, {"a.flac"}, false, false, ""},
      {"two songs", ProgramKind::player, {"a.flac", "dir"}, {"a.flac", "dir"}, false, false, ""},
      {"--help among songs", ProgramKind::player, {"a.flac", "--help"}, {"a.flac"}, true, false, ""},
      {"--version", ProgramKind::recorder, {"--version"}, {}, false, true, ""},
      {"a song after --", ProgramKind::player, {"--", "--help", "-x.ogg"}, {"--help", "-x.ogg"}, false, false, ""},
      {"a lone dash is a name", ProgramKind::player, {"-"}, {"-"}, false, false, ""},
      {"unknown option", ProgramKind::player, {"a.ogg", "--loud"}, {}, false, false,
       "kalvora: unrecognised option '--loud' (see 'kalvora --help')"},
      {"short unknown option", ProgramKind::player, {"-q"}, {}, false, false,
       "kalvora: unrecognised option '-q' (see 'kalvora --help')"},
      {"a switch given a value", ProgramKind::player, {"--help=yes"}, {}, false, false,
       "kalvora: option '--help' takes no value (see 'kalvora --help')"},
      {"the recorder takes one song", ProgramKind::recorder, {"a.ogg", "b.ogg"}, {}, false, false,
       "kalvora-recorder: one song at a time can be recorded (see 'kalvora-recorder --help')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedCommandLine parsed = parseCommandLine(c.kind, c.args);
    EXPECT_EQ(parsed.error, c.error);
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << "one line";
    if (!c.error.empty()) continue;
    EXPECT_EQ(parsed.options.songs, c.songs);
    EXPECT_EQ(parsed.options.help, c.help);
    EXPECT_EQ(parsed.options.version, c.version);
  }
}

TEST(CommandLine, HelpNamesEveryOptionAndMarksTheStandIn) {
  const std::string help = helpText(ProgramKind::player);
  for (const char* text : {"Usage: kalvora [OPTION]... [SONG]...", "--help", "--version", "stand-in", "120 BPM"}) {
    EXPECT_NE(help.find(text), std::string::npos) << text;
  }
  EXPECT_NE(helpText(ProgramKind::recorder).find("Usage: kalvora-recorder [OPTION]... [SONG]"), std::string::npos);
}

TEST(SongList, FoldersStandForTheirAudioFilesInNameOrder) {
  ScratchFolder folder;
  placeSong("mix/b.ogg");
  placeSong("mix/A without extension");
  placeSong("mix/c.ogg");
  writeFile("mix/c.script", block(1, {{0, 500, 0, 0}}));
  writeFile("mix/notes.txt", {'h', 'i'});
  std::filesystem::create_directories("mix/inner");
  placeSong("mix/inner/d.ogg");  // only the folder's own files
  placeSong("single.ogg");

  SongList list = resolveSongs({"single.ogg", "mix"});
  EXPECT_EQ(list.error, "");
  EXPECT_EQ(list.songs, (std::vector<std::string>{folder / "single.ogg", folder / "mix/A without extension",
                                                  folder / "mix/b.ogg", folder / "mix/c.ogg"}));
}

TEST(SongList, MissingFilesAndFoldersWithoutSongsAreNamed) {
  ScratchFolder folder;
  placeSong("here.ogg");
  std::filesystem::create_directories("empty");
  writeFile("texts/a.txt", {'x'});
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"here.ogg", "gone.flac"}, "cannot open 'gone.flac': No such file or directory"},
      {{"empty"}, "no audio files in folder 'empty'"},
      {{"texts"}, "no audio files in folder 'texts'"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolveSongs(c.args).error, c.error);
}
