// The command line of both programs: the option table, songs and folders, and the errors that
// end the program before anything opens.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/command_line.h"
#include "app/program_files.h"
#include "app/song_paths.h"

// Checks how the arguments of both programs become options, songs or a one-line error, what the
// help texts say, and how songs and folders become a list of files. parseCommandLine takes the
// arguments without the program's name and passes song names on as they were typed. resolveSongs
// looks at the disk afterwards, so a missing file is its error and not the parser's. Errors are
// compared whole, since their wording is what the user sees.
TEST(CommandLine, ParsesOptionsAndSongs) {
  // A long name may be shortened as long as it fits one option: "--full" and "--vers" do, while
  // "--list" begins both --listen and --list-devices and is refused with both named. After "--"
  // everything is a song, even "--help", and a lone "-" is one anywhere.
  struct Case {
    const char* name;
    // The kind decides which options are allowed and which name the error begins with. For the
    // recorder, "--fps" is refused as belonging to kalvora, not for lacking --export.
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
      {"an export option without --export", ProgramKind::player, {"--size", "1080"}, {}, false, false,
       "kalvora: option '--size' goes with --export (see 'kalvora --help')"},
      {"an export option with its value after =", ProgramKind::player, {"a.ogg", "--fps=30"}, {}, false, false,
       "kalvora: option '--fps' goes with --export (see 'kalvora --help')"},
      {"the beginning of a long name", ProgramKind::player, {"--full", "a.ogg", "--vers"}, {"a.ogg"}, false, true, ""},
      {"a beginning that fits two", ProgramKind::player, {"--list"}, {}, false, false,
       "kalvora: option '--list' is ambiguous: --listen --list-devices (see 'kalvora --help')"},
      {"an option after -- is a song", ProgramKind::player, {"a.ogg", "--", "--fullscreen"}, {"a.ogg", "--fullscreen"},
       false, false, ""},
      {"a window does not go with --export", ProgramKind::player, {"--export", "o.mp4", "--fullscreen"}, {}, false,
       false, "kalvora: option '--fullscreen' does not go with --export (see 'kalvora --help')"},
      {"one song to export", ProgramKind::player, {"--export", "o.mp4", "a.ogg", "b.ogg"}, {}, false, false,
       "kalvora: more than one song given: b.ogg (see 'kalvora --help')"},
      {"--export twice", ProgramKind::player, {"--export", "o.mp4", "--export=p.mp4"}, {}, false, false,
       "kalvora: --export given twice (see 'kalvora --help')"},
      {"the recorder exports no video", ProgramKind::recorder, {"--export=o.mp4"}, {}, false, false,
       "kalvora-recorder: option '--export' is only for kalvora (see 'kalvora-recorder --help')"},
      {"the recorder exports nothing", ProgramKind::recorder, {"--fps", "30"}, {}, false, false,
       "kalvora-recorder: option '--fps' is only for kalvora (see 'kalvora-recorder --help')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedCommandLine parsed = parseCommandLine(c.kind, c.args);
    EXPECT_EQ(parsed.error, c.error);
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << "one line";
    // The options of a refused line are not compared, so the other columns of such rows are only
    // filler. The row with "--loud" lists no songs although "a.ogg" was given.
    if (!c.error.empty()) continue;
    EXPECT_EQ(parsed.options.songs, c.songs);
    EXPECT_EQ(parsed.options.help, c.help);
    EXPECT_EQ(parsed.options.version, c.version);
  }
}

TEST(CommandLine, LiveModeOptions) {
  // The device after --listen is optional, so the next argument is taken only if it does not look
  // like an option: "Mic" is a device, "--offset" is not. The value of --offset is required, so
  // "-120" is taken in spite of its dash. After "--" an argument is a song and no longer a device,
  // and songs do not go with --listen.
  struct Case {
    const char* name;
    ProgramKind kind;
    std::vector<std::string> args;
    bool listen;
    // Empty stands for the default device, whether no name was given or "--listen=" had nothing
    // after it.
    std::string device;
    // Both ends of -2000 to 2000 are allowed, with one sign at most and nothing after the digits.
    // The value 4294967296 is 2 to the power of 32 and would become 0 if cut to 32 bits before the
    // range check, so it must be refused as typed.
    int32_t offsetMs;
    bool listDevices;
    std::string error;  // empty: a good line
  } cases[] = {
      {"default device", ProgramKind::player, {"--listen"}, true, "", 0, false, ""},
      {"device after =", ProgramKind::player, {"--listen=Monitor of Speakers"}, true, "Monitor of Speakers", 0, false, ""},
      {"empty device after =", ProgramKind::player, {"--listen="}, true, "", 0, false, ""},
      {"device as the next argument", ProgramKind::player, {"--listen", "Mic", "--fullscreen"}, true, "Mic", 0, false, ""},
      {"an option after it is no device", ProgramKind::player, {"--listen", "--offset", "-120"}, true, "", -120, false, ""},
      {"offset before --listen", ProgramKind::player, {"--offset=2000", "--listen"}, true, "", 2000, false, ""},
      {"lowest offset", ProgramKind::player, {"--listen", "--offset", "-2000"}, true, "", -2000, false, ""},
      {"offset with a plus", ProgramKind::player, {"--listen", "--offset=+150"}, true, "", 150, false, ""},
      {"offset with two signs", ProgramKind::player, {"--listen", "--offset=+-150"}, false, "", 0, false,
       "kalvora: option '--offset' takes whole milliseconds from -2000 to 2000, not '+-150' (see 'kalvora --help')"},
      {"list devices", ProgramKind::player, {"--list-devices"}, false, "", 0, true, ""},
      {"songs with --listen", ProgramKind::player, {"--listen", "Mic", "a.ogg"}, false, "", 0, false,
       "kalvora: --listen paints what a device hears and plays no songs ('a.ogg') (see 'kalvora --help')"},
      {"a song after -- is still a song", ProgramKind::player, {"--listen", "--", "a.ogg"}, false, "", 0, false,
       "kalvora: --listen paints what a device hears and plays no songs ('a.ogg') (see 'kalvora --help')"},
      // With songs (or the bundled one) it is the output device's offset, remembered for it.
      {"offset for the songs", ProgramKind::player, {"--offset", "10", "--fullscreen"}, false, "", 10, false, ""},
      {"offset alone", ProgramKind::player, {"--offset=-40"}, false, "", -40, false, ""},
      {"offset for the recorder", ProgramKind::recorder, {"--offset", "10"}, false, "", 0, false,
       "kalvora-recorder: option '--offset' is only for kalvora (see 'kalvora-recorder --help')"},
      {"offset too large", ProgramKind::player, {"--listen", "--offset", "2001"}, false, "", 0, false,
       "kalvora: option '--offset' takes whole milliseconds from -2000 to 2000, not '2001' (see 'kalvora --help')"},
      {"offset not a number", ProgramKind::player, {"--listen", "--offset=12ms"}, false, "", 0, false,
       "kalvora: option '--offset' takes whole milliseconds from -2000 to 2000, not '12ms' (see 'kalvora --help')"},
      {"offset empty", ProgramKind::player, {"--listen", "--offset="}, false, "", 0, false,
       "kalvora: option '--offset' takes whole milliseconds from -2000 to 2000, not '' (see 'kalvora --help')"},
      {"offset beyond 32 bits", ProgramKind::player, {"--listen", "--offset", "4294967296"}, false, "", 0, false,
       "kalvora: option '--offset' takes whole milliseconds from -2000 to 2000, not '4294967296' (see 'kalvora --help')"},
      {"offset missing", ProgramKind::player, {"--listen", "--offset"}, false, "", 0, false,
       "kalvora: option '--offset' needs a value (MS) (see 'kalvora --help')"},
      {"list devices takes no value", ProgramKind::player, {"--list-devices=all"}, false, "", 0, false,
       "kalvora: option '--list-devices' takes no value (see 'kalvora --help')"},
      {"the recorder does not listen", ProgramKind::recorder, {"--listen"}, false, "", 0, false,
       "kalvora-recorder: option '--listen' is only for kalvora (see 'kalvora-recorder --help')"},
      {"the recorder lists no devices", ProgramKind::recorder, {"--list-devices"}, false, "", 0, false,
       "kalvora-recorder: option '--list-devices' is only for kalvora (see 'kalvora-recorder --help')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedCommandLine parsed = parseCommandLine(c.kind, c.args);
    EXPECT_EQ(parsed.error, c.error);
    if (!c.error.empty()) continue;
    EXPECT_EQ(parsed.options.listen, c.listen);
    EXPECT_EQ(parsed.options.listenDevice, c.device);
    EXPECT_EQ(parsed.options.offsetMs, c.offsetMs);
    EXPECT_EQ(parsed.options.listDevices, c.listDevices);
    // None of the good lines has a song, so a device name that ended up among the songs would show
    // here.
    EXPECT_TRUE(parsed.options.songs.empty());
  }
}

TEST(CommandLine, WhatFollowsTheLastSongAndTheSongsName) {
  // The three switches are independent except that --stay and --repeat contradict each other, each
  // saying what happens after the last song. The order of switches and songs does not matter.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool noTitle, stay, repeat;
    std::string error;
  } cases[] = {
      {"as by default", {"a.ogg"}, false, false, false, ""},
      {"no name over the picture", {"--no-title", "a.ogg"}, true, false, false, ""},
      {"stay", {"a.ogg", "--stay"}, false, true, false, ""},
      {"repeat", {"--repeat", "a.ogg", "b.ogg"}, false, false, true, ""},
      {"both", {"--stay", "--repeat", "a.ogg"}, false, false, false,
       "kalvora: options '--stay' and '--repeat' exclude each other (see 'kalvora --help')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ParsedCommandLine parsed = parseCommandLine(ProgramKind::player, c.args);
    EXPECT_EQ(parsed.error, c.error);
    if (!c.error.empty()) continue;
    EXPECT_EQ(parsed.options.noTitle, c.noTitle);
    EXPECT_EQ(parsed.options.stay, c.stay);
    EXPECT_EQ(parsed.options.repeat, c.repeat);
  }
  // Only the presence of an error is checked here, not its wording.
  EXPECT_NE(parseCommandLine(ProgramKind::recorder, {"--stay"}).error, "") << "the recorder plays one song";
}

TEST(CommandLine, HelpNamesEveryOptionAndWhereBeatsComeFrom) {
  const std::string help = helpText(ProgramKind::player);
  // The options are searched for together with the names of their values, so dropping "MS" or
  // "OUT" from the help fails as well. The brackets in "--listen [DEVICE]" tell that the device
  // may be left out.
  for (const char* text : {"Usage: kalvora [OPTION]... [SONG]...", "--help", "--version", ".script", "kalvora-beats",
                           "--listen [DEVICE]", "--list-devices", "--offset MS", "--export OUT", "--size N"}) {
    EXPECT_NE(help.find(text), std::string::npos) << text;
  }
  const std::string recorderHelp = helpText(ProgramKind::recorder);
  // One "[SONG]" without dots, unlike the player's, since the recorder refuses a second song.
  EXPECT_NE(recorderHelp.find("Usage: kalvora-recorder [OPTION]... [SONG]"), std::string::npos);
  // These are options the parser refuses for the recorder, so its help must not offer them.
  for (const char* option : {"--listen", "--export", "--size"}) {
    EXPECT_EQ(recorderHelp.find(option), std::string::npos) << "the recorder's help offers only its own options";
  }
  for (const char* key : {"1 to 5", "Alt+1 to Alt+7", "Enter", "Backspace", "Escape"}) {
    EXPECT_NE(recorderHelp.find(key), std::string::npos) << "the recorder's help names its tapping key " << key;
  }
  // Every line fits a terminal, also where an option's help runs over more than one.
  for (const std::string* text : {&help, &recorderHelp}) {
    // Each round covers one line: end is the position of its newline and begin moves on to the
    // character after it. The length is counted in bytes, so a character outside ASCII counts more
    // than once towards the 90.
    for (size_t begin = 0, end; begin < text->size(); begin = end + 1) {
      end = text->find('\n', begin);
      EXPECT_LE(end - begin, 90u) << text->substr(begin, end - begin);
    }
  }
}

// The file without an extension has to be listed and the text file and the script left out, so a
// name's ending is not what makes a song. The files are placed out of order, so the sorted result
// does not come from the order they were made in.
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

  // The arguments keep their own order and only the files within a folder are sorted: "single.ogg"
  // stays in front of everything from "mix". The names given are relative, the paths returned
  // begin with the scratch folder.
  SongList list = resolveSongs({"single.ogg", "mix"});
  EXPECT_EQ(list.error, "");
  EXPECT_EQ(list.songs, (std::vector<std::string>{folder / "single.ogg", folder / "mix/A without extension",
                                                  folder / "mix/b.ogg", folder / "mix/c.ogg"}));
}

// A folder that yields no songs is an error, whether it is empty or holds only other files. The
// error names the argument as it was typed and has no program name in front, unlike the parser's.
// In the first row a good song comes before the missing one, so one bad argument is enough to fail
// the whole list.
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
