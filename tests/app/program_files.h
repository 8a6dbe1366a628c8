#pragma once
// Files for tests that run the program: a scratch folder that is the current directory (as the
// program's folder is when it runs), beat script bytes, and a small real Ogg Vorbis song.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "schedule/beat_schedule.h"
#include "support/scratch_dir.h"

using Bytes = std::vector<uint8_t>;

// A scratch folder that is the current directory while the test runs.
class ScratchFolder {
 public:
  ScratchFolder() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.path()); }
  ~ScratchFolder() { std::filesystem::current_path(previous_); }
  std::string operator/(const std::string& name) const { return dir_ / name; }
  // Names in the folder (recursively), to see that nothing was left behind.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path())) {
      found.push_back(std::filesystem::relative(entry.path(), dir_.path()).string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

 private:
  std::filesystem::path previous_;
  ScratchDir dir_;  // made after previous_ is noted, removed after it is restored
};

inline void writeFile(const std::string& path, const Bytes& bytes) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little-endian signed 32-bit count or duration.
inline void appendInt32(Bytes& bytes, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(v >> shift));
}

using Record = BeatRecord;

// A block whose count may be anything, followed by these records.
inline Bytes block(int32_t count, const std::vector<Record>& records) {
  Bytes bytes;
  appendInt32(bytes, count);
  const Bytes written = encodeBeatScript(records);
  bytes.insert(bytes.end(), written.begin() + 4, written.end());
  return bytes;
}

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A quarter second of mono silence as Ogg Vorbis.
inline std::string songFixture() { return KALVORA_TEST_DATA_DIR "/app/fixtures/quarter_second.ogg"; }

inline void placeSong(const std::string& path) { writeFile(path, readFile(songFixture())); }
