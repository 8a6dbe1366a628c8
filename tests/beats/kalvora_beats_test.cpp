// kalvora-beats as a user runs it: where the script goes, what it prints, how it fails.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "autoscript/song_file_schedule.h"
#include "support/bad_songs.h"
#include "support/drum_song.h"
#include "support/scratch_folder.h"

// Runs the built kalvora-beats as a child process and judges it by what a shell user would see:
// exit status, stdout, stderr and the files left behind. Each test gets its own scratch folder,
// puts songs there and starts the program with that folder as its working directory, so relative
// names in the arguments resolve inside it. Written scripts are compared with the library's own
// analysis of the song or with each other. The tests expect status 0 for success, 1 for a failed
// song or output, and 2 for wrong arguments.
extern char** environ;
namespace fs = std::filesystem;

namespace {
// A status of -1 means the program could not be started or was ended by a signal; a normal exit
// gives 0 to 255, so the two cannot be confused.
struct ProgramRun {
  int status = -1;
  std::string out, err;
};

// A file that cannot be opened reads as an empty string, so a missing script and an empty one look
// the same to callers.
std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class KalvoraBeatsTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = makeScratchFolder("kalvora-beats-test");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path makeSong(const std::string& name) {
    const fs::path path = dir_ / name;
    fs::create_directories(path.parent_path());
    // Twelve beats at 120 a minute make a song of six seconds. The check is an EXPECT because an
    // ASSERT returns without a value, which this function cannot do.
    EXPECT_TRUE(writeWav(path.string(), renderDrumSong({44100, 120, {{12, 1.0f, true}}}), 44100));
    return path;
  }

  // Runs the program in the scratch folder with stdout and stderr in files (not terminals).
  // `as`: words that run the program as someone else (see badsongs::unprivileged).
  ProgramRun run(std::vector<std::string> args, std::vector<std::string> as = {}) {
    std::string program = std::string(KALVORA_BIN_DIR) + "/kalvora-beats";
    args.insert(args.begin(), program);
    // The words in `as` go before the program's path, so the first of them becomes what is started
    // and kalvora-beats its argument. With `as` empty, the front is kalvora-beats itself.
    // posix_spawn does not search PATH, so that first word has to be a path.
    args.insert(args.begin(), as.begin(), as.end());
    program = args.front();
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here until the spawn.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const fs::path out = dir_ / ".out", err = dir_ / ".err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order they were added: both files are opened
    // before the change of folder, and before any words in `as` take effect. Output in files
    // rather than pipes also means the child cannot block on a full pipe while waitpid waits for
    // it.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, dir_.c_str());
    ProgramRun result;
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = readAll(out);
    result.err = readAll(err);
    // Removed so that tests which look through the folder find only their own files and the
    // program's.
    fs::remove(out);
    fs::remove(err);
    return result;
  }

  fs::path dir_;
};
}  // namespace

TEST_F(KalvoraBeatsTest, WritesTheScriptBesideTheSongAndNothingOnTheTerminal) {
  struct Case {
    const char* song;
    const char* script;
  };
  // Only what follows the last dot of the file name gives way to .script: two.dots.wav keeps its
  // first dot, a leading dot starts no extension, and the dot in folder.v2 belongs to the folder.
  const Case cases[] = {
      {"Song.wav", "Song.script"},
      {"two.dots.wav", "two.dots.script"},
      {"no-extension", "no-extension.script"},
      {".hidden", ".hidden.script"},
      {"folder.v2/song", "folder.v2/song.script"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.song);
    const fs::path song = makeSong(c.song);
    const ProgramRun r = run({c.song});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    BeatSchedule written;
    const std::string bytes = readAll(dir_ / c.script);
    ASSERT_TRUE(parseBeatScript(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), written));
    EXPECT_EQ(written, analyseSongFile(song.string()).schedule);
  }
  // No temporary files are left beside the scripts.
  for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
    EXPECT_EQ(entry.path().filename().string().find(".partial"), std::string::npos) << entry.path();
  }
}

TEST_F(KalvoraBeatsTest, OutputGoesWhereAsked) {
  makeSong("in.wav");
  fs::create_directory(dir_ / "out");
  EXPECT_EQ(run({"in.wav", "-o", "out/mine.script"}).status, 0);
  EXPECT_GT(fs::file_size(dir_ / "out/mine.script"), 4u);
  // With -o the default place beside the song is not written as well.
  EXPECT_FALSE(fs::exists(dir_ / "in.script"));
  // The GNU forms of the same option.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"-o", "other.script", "--", "in.wav"}, {"-oattached.script", "in.wav"},
           {"in.wav", "--output=long.script"}, {"--out", "short.script", "in.wav"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    EXPECT_EQ(run(args).status, 0);
  }
  for (const char* name : {"other.script", "attached.script", "long.script", "short.script"}) {
    // The script from the first run is the reference, already known not to be empty, so a script
    // that was never written reads as empty and fails here too.
    EXPECT_EQ(readAll(dir_ / name), readAll(dir_ / "out/mine.script")) << name;
  }
}

TEST_F(KalvoraBeatsTest, WrongArgumentsAreOneLineAndStatusTwo) {
  makeSong("in.wav");
  // Two more ways to reach the song's data: a hard link shares its inode, and a symbolic link
  // resolves to it, so comparing path names alone would miss both.
  fs::create_hard_link(dir_ / "in.wav", dir_ / "same.wav");
  fs::create_symlink("in.wav", dir_ / "link.script");
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"in.wav", "-o"},
      {"in.wav", "--bogus"},
      {"in.wav", "in.wav"},
      {"in.wav", "-o", "a.script", "-o", "b.script"},
      {"in.wav", "-o", "in.wav"},
      // The song itself under another name.
      {"in.wav", "-o", "./in.wav"},
      {"in.wav", "-o", (dir_ / "in.wav").string()},
      {"in.wav", "-o", "same.wav"},
      {"in.wav", "-o", "link.script"},
      {""},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    const ProgramRun r = run(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // Checked after all the runs, since a single one writing through any of those names would have
  // ruined the song.
  EXPECT_GT(fs::file_size(dir_ / "in.wav"), 1000u) << "the song was overwritten";
}

TEST_F(KalvoraBeatsTest, FailuresAreStatusOneAndLeaveNoScript) {
  std::ofstream(dir_ / "text.wav") << "not a song";
  makeSong("in.wav");
  struct Case {
    std::vector<std::string> args;
    const char* mustNotExist;
  };
  // A WAV file without a single sample: unlike text.wav it is in a known format, but there is
  // nothing in it to analyse.
  ASSERT_TRUE(writeWav((dir_ / "header-only.wav").string(), {}, 44100));
  const Case cases[] = {
      {{"text.wav"}, "text.script"},
      {{"header-only.wav"}, "header-only.script"},
      {{"missing.ogg"}, "missing.script"},
      {{"in.wav", "-o", "no/such/folder/x.script"}, "no/such/folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const ProgramRun r = run(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // In the last case this is the folder itself: the program must not create missing folders for
    // its output.
    EXPECT_FALSE(fs::exists(dir_ / c.mustNotExist));
  }
}

// Renaming a script over a folder, a FIFO or a device would replace the node (as root, -o /dev/null
// would replace the system's): such a place is refused and left as it was.
TEST_F(KalvoraBeatsTest, AnOutputThatIsNoRegularFileIsRefused) {
  makeSong("in.wav");
  fs::create_directories(dir_ / "folder/inside");
  ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
  std::vector<std::string> places = {"folder", "fifo"};
  // A device node of our own, where the test may make one (as root).
  if (mknod((dir_ / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) places.push_back("null");
  for (const std::string& place : places) {
    SCOPED_TRACE(place);
    // symlink_status looks at the node without opening it, so a FIFO with no writer does not hang
    // the test.
    const fs::file_type before = fs::symlink_status(dir_ / place).type();
    const ProgramRun r = run({"in.wav", "-o", place});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(place), std::string::npos) << r.err;
    EXPECT_EQ(fs::symlink_status(dir_ / place).type(), before);
  }
  // The one is in.wav; with the folder and the FIFO the count is 3, and 4 where the device node
  // could be made. The iterator does not descend, so folder/inside is not counted, but hidden
  // files are, which is why run() must have removed its own two.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1 + static_cast<long>(places.size()))
      << "a temporary was left";
}

TEST_F(KalvoraBeatsTest, HelpAndVersionGoToStdout) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    const ProgramRun r = run({option});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("kalvora-beats"), std::string::npos);
    EXPECT_EQ(r.err, "");
  }
}

// What a probe with bad songs found: every failure is one line that names the song and gives the
// real reason, the library underneath says nothing of its own, and a song damaged partway gets the
// beats of what plays.
TEST_F(KalvoraBeatsTest, BadSongsAreToldByNameWithTheRealReason) {
  const fs::path song = makeSong("good.wav");
  auto place = [&](const char* name, const badsongs::Bytes& bytes) {
    std::ofstream(dir_ / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  place("tag.mp3", badsongs::tagOnlyMp3());
  place("rate0.wav", badsongs::wavWithRateZero());
  place("junk.mp3", badsongs::mp3WithJunk());
  badsongs::makeSymlinkLoop((dir_ / "loop.ogg").string());
  fs::copy_file(song, dir_ / "locked.wav");
  fs::permissions(dir_ / "locked.wav", fs::perms::none);
  // Others may only pass through the folder, which lets the unprivileged user reach locked.wav, so
  // that the refusal comes from the file's own mode. The owner keeps full rights, which run() and
  // TearDown need.
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  struct Case {
    const char* song;
    // Mode bits do not stop root, so the locked song is tried as an unprivileged user; the other
    // cases run as whoever runs the test.
    std::vector<std::string> as;
    const char* reason;
  } cases[] = {
      {"locked.wav", badsongs::unprivileged(), "Permission denied"},
      {"loop.ogg", {}, "Too many levels of symbolic links"},
      {"tag.mp3", {}, "no MP3 audio in the file"},
      {"rate0.wav", {}, "the header gives no sample rate"},
      {"missing.flac", {}, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.song);
    const ProgramRun r = run({c.song, "-o", "out.script"}, c.as);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.starts_with("kalvora-beats: " + std::string(c.song) + ": ")) << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // All the cases name the same output, so this check in each round also shows that the next one
    // starts without it.
    EXPECT_FALSE(fs::exists(dir_ / "out.script"));
  }

  // mpg123 keeps its own words about the junk to itself.
  const ProgramRun junk = run({"junk.mp3", "-o", "junk.script"});
  // The status is left open here; only the text on stderr is judged, at most one line.
  EXPECT_LE(std::count(junk.err.begin(), junk.err.end(), '\n'), 1) << junk.err;
  EXPECT_EQ(junk.err.find("mpg123"), std::string::npos) << junk.err;

  place("cut.ogg", badsongs::cutVorbis());
  const ProgramRun cut = run({"cut.ogg"});
  // Damage partway is a warning, not a failure: the status is 0 and the script is written, yet
  // stderr still carries the line, so a shortened script does not pass unnoticed.
  EXPECT_EQ(cut.status, 0) << cut.err;
  EXPECT_EQ(cut.err, "kalvora-beats: cut.ogg: damaged partway; the script covers it up to the damage\n");
  EXPECT_GT(fs::file_size(dir_ / "cut.script"), 4u);
}
