// Byte streams: little-endian integers, short reads as the read error, and written files that
// appear only when complete.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/program_files.h"
#include "platform/headless/headless_backend.h"
#include "platform/streams.h"

TEST(Streams, IntegersAndBytesRoundTripLittleEndian) {
  ScratchFolder folder;
  StreamPtr out = openWriteStream("numbers");
  ASSERT_TRUE(out);
  for (int32_t n : {0, 1, -1, INT32_MIN, INT32_MAX, 0x01020304}) writeInt32(out, n);
  for (int b : {0, 255, 256, -1, 0x1FF}) writeUInt8(out, b);  // only the low 8 bits are kept
  ASSERT_TRUE(closeStream(out));

  Bytes expected;
  for (int32_t n : {0, 1, -1, INT32_MIN, INT32_MAX}) appendInt32(expected, n);
  expected = expected + Bytes{0x04, 0x03, 0x02, 0x01, 0x00, 0xFF, 0x00, 0xFF, 0xFF};
  EXPECT_EQ(readFile("numbers"), expected);

  StreamPtr in = openReadStream("numbers");
  ASSERT_TRUE(in);
  for (int32_t n : {0, 1, -1, INT32_MIN, INT32_MAX, 0x01020304}) EXPECT_EQ(readInt32(in), n);
  for (int b : {0, 255, 0, 255, 255}) {
    EXPECT_FALSE(endOfStream(in));
    EXPECT_EQ(readUInt8(in), b);
  }
  EXPECT_TRUE(endOfStream(in));
  EXPECT_TRUE(closeStream(in));
}

TEST(Streams, ShortReadEndsTheProgramWithStatusMinusOne) {
  struct Case {
    const char* name;
    Bytes content;
    std::function<void(const StreamPtr&)> read;
  } cases[] = {
      {"int from 3 bytes", {1, 2, 3}, [](const StreamPtr& s) { readInt32(s); }},
      {"int from nothing", {}, [](const StreamPtr& s) { readInt32(s); }},
      {"byte from nothing", {}, [](const StreamPtr& s) { readUInt8(s); }},
      {"int after the last byte", {1, 2, 3, 4, 5}, [](const StreamPtr& s) { readInt32(s), readInt32(s); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    writeFile("data", c.content);
    HeadlessRun run;
    testing::internal::CaptureStderr();
    auto status = run.run([&] {
      StreamPtr in = openReadStream("data");
      c.read(in);
    });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error reading from stream\n");
    EXPECT_EQ(status, -1);
  }
}

TEST(Streams, MissingFilesAndFoldersGiveNoStream) {
  ScratchFolder folder;
  EXPECT_FALSE(openReadStream("absent"));
  EXPECT_FALSE(openWriteStream("no/such/folder/file"));
  EXPECT_FALSE(openWriteStream(""));
  EXPECT_TRUE(folder.names().empty());
}

TEST(Streams, WrittenFileAppearsOnlyWhenClosed) {
  ScratchFolder folder;
  writeFile("beats", {9, 9, 9});

  {  // dropped before closing, as when the program ends while writing
    StreamPtr out = openWriteStream("beats");
    ASSERT_TRUE(out);
    writeInt32(out, 7);
  }
  EXPECT_EQ(readFile("beats"), (Bytes{9, 9, 9}));
  EXPECT_EQ(folder.names(), std::vector<std::string>{"beats"});

  StreamPtr out = openWriteStream("beats");
  writeUInt8(out, 1);
  EXPECT_EQ(readFile("beats"), (Bytes{9, 9, 9})) << "replaced before it was complete";
  EXPECT_TRUE(closeStream(out));
  EXPECT_EQ(readFile("beats"), (Bytes{1}));
  EXPECT_EQ(folder.names(), std::vector<std::string>{"beats"});
}

TEST(Streams, CloseReportsAPlaceThatCannotBeTakenAndLeavesItAlone) {
  ScratchFolder folder;
  std::filesystem::create_directories("beats/inside");
  StreamPtr out = openWriteStream("beats");
  ASSERT_TRUE(out);
  writeInt32(out, 1);
  EXPECT_FALSE(closeStream(out));
  EXPECT_TRUE(std::filesystem::is_directory("beats/inside"));
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"beats", "beats/inside"}));
}

// A write killed before its rename leaves NAME.partial-PID-N; the next write to NAME removes such
// files of processes that are gone, and nothing that may still be someone's work or not ours.
TEST(Streams, NextWriteRemovesLeftoverPartialFilesOfEndedProcesses) {
  ScratchFolder folder;
  // No process has the id pid_max: the kernel hands out ids below it.
  long pidMax = 0;
  std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
  ASSERT_GT(pidMax, 0);
  const std::string gone = std::to_string(pidMax), running = std::to_string(getppid());
  const std::string own = std::to_string(getpid());
  const std::vector<std::string> kept = {
      "beats.partial-" + running + "-3",   // a running process may still be writing it
      "beats.partial-" + own + "-9",       // so may this one
      "other.partial-" + gone + "-1",      // beside another target
      "beats.partial-" + gone,             // not our naming
      "beats.partial-" + gone + "-1x",
      "beats.partial--1",
      "xbeats.partial-" + gone + "-1",
  };
  for (const std::string& name : kept) writeFile(name, {1});
  writeFile("beats.partial-" + gone + "-0", {1});
  writeFile("beats.partial-" + gone + "-17", {1});
  std::filesystem::create_directories("beats.partial-" + gone + "-2/inside");  // not a file

  StreamPtr out = openWriteStream("beats");
  ASSERT_TRUE(out);
  writeUInt8(out, 5);
  ASSERT_TRUE(closeStream(out));

  std::vector<std::string> expected = kept;
  expected.push_back("beats");
  expected.push_back("beats.partial-" + gone + "-2");
  expected.push_back("beats.partial-" + gone + "-2/inside");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.names(), expected);
  EXPECT_EQ(readFile("beats"), (Bytes{5}));
}
