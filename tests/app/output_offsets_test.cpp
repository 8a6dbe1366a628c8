// The user's offset per output device: read from a file that may be damaged in any way, written
// whole, and chosen for the device that opens.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "app/output_offsets.h"
#include "app/program_files.h"

namespace {
// Checks the offsets file at two levels: parsing and formatting as plain functions on text, then
// chooseOutputOffset against a real file under a scratch XDG_CONFIG_HOME. A call with a number
// stores it for that device, and a call with nullopt reads back what earlier calls left, so the
// order of calls within a test matters. These two helpers turn file bytes into text and back for
// the comparisons.
std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// XDG_CONFIG_HOME pointed into a scratch folder for the test's length.
class ConfigHome {
 public:
  // The old value is copied into a string because the setenv below may invalidate the pointer
  // getenv returned.
  explicit ConfigHome(const std::string& path) {
    const char* was = std::getenv("XDG_CONFIG_HOME");
    if (was != nullptr) previous_ = was;
    setenv("XDG_CONFIG_HOME", path.c_str(), 1);
  }
  // Unset and empty are different states of the variable, so one that was not set before is
  // removed again rather than set to "".
  ~ConfigHome() {
    if (previous_) {
      setenv("XDG_CONFIG_HOME", previous_->c_str(), 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
  }

 private:
  std::optional<std::string> previous_;
};
}  // namespace

TEST(OutputOffsets, ReadsGoodLinesAndSkipsDamagedOnes) {
  // An offset of -2000 is accepted and 2001 is not; a unit after the number, a missing device name
  // or a carriage return costs the whole line. The repeated analog-stereo device ends at -2000,
  // not -25.
  const OutputOffsets read = parseOutputOffsets(
      "180 pulseaudio:bluez_sink.00_1B.a2dp_sink\n"
      "-25 pulseaudio:alsa_output.pci-0000_00_1f.3.analog-stereo\n"
      "2001 too:large\n"
      "12ms units:given\n"
      "40\n"
      "40 \n"
      "\xff\xfe binary\n"
      "70 carriage:return\r\n"
      "-2000 pulseaudio:alsa_output.pci-0000_00_1f.3.analog-stereo\n"  // the later line holds
      "90 last:line without a newline");
  const OutputOffsets expected = {{"pulseaudio:bluez_sink.00_1B.a2dp_sink", 180},
                                  {"pulseaudio:alsa_output.pci-0000_00_1f.3.analog-stereo", -2000},
                                  {"last:line without a newline", 90}};
  EXPECT_EQ(read, expected);
  EXPECT_EQ(parseOutputOffsets(formatOutputOffsets(expected)), expected);
}

TEST(OutputOffsets, AGivenOffsetIsRememberedForItsDeviceAndZeroForgetsIt) {
  ScratchFolder folder;
  ConfigHome home(folder / "config");
  const std::string file = folder / "config/kalvora/output-offsets";
  EXPECT_EQ(chooseOutputOffset("pulseaudio:bt", std::nullopt), 0) << "nothing remembered, no file";
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(chooseOutputOffset("pulseaudio:bt", 180), 180);
  EXPECT_EQ(chooseOutputOffset("pulseaudio:speakers", -20), -20);
  EXPECT_EQ(text(readFile(file)), "180 pulseaudio:bt\n-20 pulseaudio:speakers\n");
  EXPECT_EQ(chooseOutputOffset("pulseaudio:bt", std::nullopt), 180);
  EXPECT_EQ(chooseOutputOffset("disk", std::nullopt), 0) << "another device";
  // Zero deletes the entry instead of storing "0 pulseaudio:bt", and the speakers' line has to
  // survive the rewrite.
  EXPECT_EQ(chooseOutputOffset("pulseaudio:bt", 0), 0);
  EXPECT_EQ(text(readFile(file)), "-20 pulseaudio:speakers\n");
  EXPECT_EQ(chooseOutputOffset("pulseaudio:bt", std::nullopt), 0);
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"config", "config/kalvora", "config/kalvora/output-offsets"}))
      << "no temporary left behind";
}

TEST(OutputOffsets, ADamagedOrUnwritableFileIsNeverFatal) {
  ScratchFolder folder;
  ConfigHome home(folder / "config");
  const std::string file = folder / "config/kalvora/output-offsets";
  struct Case {
    const char* name;
    Bytes contents;
  } cases[] = {
      {"binary", Bytes{0x00, 0xff, 0x10, 0x0a, 0x80, 0x20, 0x41}},
      {"one good line among bad ones", bytes("x\n75 pulseaudio:bt\n\n\n-x y\n")},
      {"far too large", Bytes(70 * 1024, '7')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(file, c.contents);
    // Read before anything is written, since the next call replaces the damaged contents. Only the
    // middle case yields a value: 75, which the 30 below then overwrites.
    const int32_t before = chooseOutputOffset("pulseaudio:bt", std::nullopt);
    EXPECT_EQ(before, std::string(c.name) == "one good line among bad ones" ? 75 : 0);
    EXPECT_EQ(chooseOutputOffset("pulseaudio:bt", 30), 30);
    EXPECT_EQ(text(readFile(file)), "30 pulseaudio:bt\n") << "rewritten with the good lines only";
  }
  // The file's place is a folder: nothing can be remembered, the offset still holds for this run.
  std::filesystem::remove(file);
  std::filesystem::create_directories(file);
  EXPECT_EQ(chooseOutputOffset("pulseaudio:bt", 55), 55);
  EXPECT_EQ(chooseOutputOffset("pulseaudio:bt", std::nullopt), 0);
  // A device name that cannot be one line is used but not written.
  std::filesystem::remove(file);
  // The remove above also clears the empty folder left at the file's path; otherwise exists()
  // would be true whether or not the name was written.
  EXPECT_EQ(chooseOutputOffset("two\nlines", 10), 10);
  EXPECT_FALSE(std::filesystem::exists(file));
}
