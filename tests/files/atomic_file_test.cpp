// The one way files are written: whole or not at all, never over something that is not a file,
// and without leaving our own temporaries behind.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/program_files.h"
#include "files/atomic_file.h"
#include "files/file_identity.h"

TEST(AtomicFile, TheFileAppearsOnlyOnCommitAndADroppedOneLeavesNothing) {
  ScratchFolder folder;
  writeFile("beats", {9, 9, 9});
  {  // dropped before commit, as when the program stops while writing
    AtomicFile file("beats");
    ASSERT_EQ(file.error(), "");
    EXPECT_TRUE(file.write(Bytes{7}));
    EXPECT_EQ(readFile("beats"), (Bytes{9, 9, 9}));
  }
  EXPECT_EQ(folder.names(), std::vector<std::string>{"beats"});

  AtomicFile file("beats");
  ASSERT_TRUE(file.write(Bytes{1, 2}));
  ASSERT_TRUE(file.write(Bytes{3}));
  EXPECT_EQ(readFile("beats"), (Bytes{9, 9, 9})) << "replaced before it was complete";
  // The temporary is hidden and beside its place, so the rename stays on one file system.
  EXPECT_TRUE(file.temporaryPath().starts_with("./.beats.partial-")) << file.temporaryPath();
  EXPECT_TRUE(file.commit()) << file.error();
  EXPECT_EQ(readFile("beats"), (Bytes{1, 2, 3}));
  EXPECT_EQ(folder.names(), std::vector<std::string>{"beats"});

  EXPECT_EQ(writeWholeFile("sub/../new", Bytes{4}), "cannot write in sub/..: No such file or directory");
  std::filesystem::create_directory("sub");
  EXPECT_EQ(writeWholeFile("sub/../new", Bytes{4}), "");
  EXPECT_EQ(readFile("new"), (Bytes{4}));
}

// A writer that opens the file by its name (the video encoder) writes the temporary; commit puts it
// in place.
TEST(AtomicFile, AWriterByNameFillsTheTemporary) {
  ScratchFolder folder;
  AtomicFile file(folder / "video.mp4");
  std::ofstream(file.temporaryPath(), std::ios::binary) << "frames";
  EXPECT_FALSE(std::filesystem::exists(folder / "video.mp4"));
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(readFile("video.mp4"), (Bytes{'f', 'r', 'a', 'm', 'e', 's'}));
  EXPECT_EQ(folder.names(), std::vector<std::string>{"video.mp4"});
}

// Renaming over a folder, a FIFO, a socket or a device would replace the node (as root, even the
// system's /dev/null): such a place is refused before anything is written, and stays as it was.
TEST(AtomicFile, APlaceThatIsNoRegularFileIsRefused) {
  ScratchFolder folder;
  std::filesystem::create_directories("folder/inside");
  ASSERT_EQ(mkfifo("fifo", 0600), 0);
  const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  strcpy(address.sun_path, "socket");
  ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  std::filesystem::create_symlink("fifo", "link-to-fifo");
  struct Case {
    std::string path, error;
  } cases[] = {
      {"folder", "folder is a folder"},
      {"fifo", "fifo exists and is not a regular file"},
      {"socket", "socket exists and is not a regular file"},
      {"link-to-fifo", "link-to-fifo exists and is not a regular file"},
      {"", "cannot write : it names no file"},
      {"folder/", "cannot write folder/: it names no file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    AtomicFile file(c.path);
    EXPECT_EQ(file.error(), c.error);
    EXPECT_FALSE(file.write(Bytes{1}));
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(writeWholeFile(c.path, Bytes{1}), c.error);
  }
  close(listening);
  namespace fs = std::filesystem;
  EXPECT_TRUE(fs::is_directory("folder/inside"));
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status("fifo")));
  EXPECT_TRUE(fs::is_socket("socket"));
  EXPECT_TRUE(fs::is_symlink("link-to-fifo"));
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 4) << "a temporary was left";
}

// A write killed before its rename leaves .NAME.partial-PID-N; the next write to NAME removes such
// files of processes that are gone, and nothing that may still be someone's work or is not ours.
TEST(AtomicFile, TheNextWriteRemovesLeftoversOfEndedProcesses) {
  ScratchFolder folder;
  // No process has the id pid_max: the kernel hands out ids below it.
  long pidMax = 0;
  std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
  ASSERT_GT(pidMax, 0);
  const std::string gone = std::to_string(pidMax), running = std::to_string(getppid());
  const std::string own = std::to_string(getpid());
  const std::vector<std::string> kept = {
      ".beats.partial-" + running + "-3",  // a running process may still be writing it
      ".beats.partial-" + own + "-9",      // so may this one
      ".other.partial-" + gone + "-1",     // beside another target
      ".beats.partial-" + gone,            // not our naming
      ".beats.partial-" + gone + "-1x",
      ".beats.partial--1",
      ".xbeats.partial-" + gone + "-1",
      "beats.partial-" + gone + "-1",
  };
  for (const std::string& name : kept) writeFile(name, {1});
  writeFile(".beats.partial-" + gone + "-0", {1});   // a killed export's or recording's
  writeFile(".beats.partial-" + gone + "-17", {1});
  std::filesystem::create_directories(".beats.partial-" + gone + "-2/inside");  // not a file

  ASSERT_EQ(writeWholeFile("beats", Bytes{5}), "");

  std::vector<std::string> expected = kept;
  expected.push_back("beats");
  expected.push_back(".beats.partial-" + gone + "-2");
  expected.push_back(".beats.partial-" + gone + "-2/inside");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.names(), expected);
  EXPECT_EQ(readFile("beats"), (Bytes{5}));
}

TEST(FileIdentity, PathsAreComparedByTheFileTheyName) {
  ScratchFolder folder;
  writeFile("song.wav", {1});
  writeFile("other.wav", {1});
  std::filesystem::create_hard_link("song.wav", "hard.wav");
  std::filesystem::create_symlink("song.wav", "soft.wav");
  std::filesystem::create_directory("sub");
  for (const char* same : {"song.wav", "./song.wav", "sub/../song.wav", "hard.wav", "soft.wav"}) {
    SCOPED_TRACE(same);
    EXPECT_TRUE(sameFile("song.wav", same));
  }
  for (const char* other : {"other.wav", "missing.wav", "sub"}) {
    SCOPED_TRACE(other);
    EXPECT_FALSE(sameFile("song.wav", other));
  }
}
