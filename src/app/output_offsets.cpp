/*
 * Keeps one offset per output device in a small text file that is read and rewritten as a whole.
 * chooseOutputOffset parses the file into a map, then either looks the device up or changes its
 * entry and writes the map back. The offset given is returned whether or not it could be stored,
 * so a missing folder or a failed write costs only the remembering.
 */
#include "app/output_offsets.h"

#include <charconv>
#include <cstdio>
#include <filesystem>

#include "files/atomic_file.h"
#include "files/regular_file.h"
#include "files/user_folder.h"

namespace {
constexpr int32_t largestOffsetMs = 2000;
// Far more than any number of devices needs; a larger file is not read at all.
constexpr std::size_t largestFile = 64 * 1024;

// A line break in the name would split its line in the file. Spaces inside a name are fine, as the
// parser cuts at the first space only.
bool storable(const std::string& device) {
  return !device.empty() && device.find_first_of("\n\r") == std::string::npos && device.front() != ' ';
}

std::string readSmallFile(const std::string& path) {
  const WholeFile file = readRegularFile(path, largestFile);
  return std::string(file.bytes.begin(), file.bytes.end());  // nothing where it could not be read
}
}  // namespace

OutputOffsets parseOutputOffsets(std::string_view text) {
  OutputOffsets offsets;
  while (!text.empty()) {
    // A last line without a line break ends at the text's end; the clamp two lines below likewise
    // keeps the removal within the text.
    const size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    const size_t space = line.find(' ');
    if (space == std::string_view::npos || space + 1 >= line.size()) continue;
    int32_t ms = 0;
    const auto [stop, failure] = std::from_chars(line.data(), line.data() + space, ms);
    // The number must fill everything before the space: "180 x" is taken, while "18a x", " 180 x"
    // and a number too large for 32 bits are skipped.
    if (failure != std::errc() || stop != line.data() + space || ms < -largestOffsetMs || ms > largestOffsetMs) continue;
    const std::string device(line.substr(space + 1));
    // When a device stands on several lines, the last good one wins.
    if (storable(device) && device.find('\0') == std::string::npos) offsets[device] = ms;
  }
  return offsets;
}

std::string formatOutputOffsets(const OutputOffsets& offsets) {
  std::string text;
  // The map is sorted by device, so equal offsets always give the same text.
  for (const auto& [device, ms] : offsets) text += std::to_string(ms) + " " + device + "\n";
  return text;
}

std::optional<std::string> outputOffsetsPath() {
  const std::optional<std::string> folder = userFolder("XDG_CONFIG_HOME", ".config");
  if (!folder) return std::nullopt;
  return *folder + "/output-offsets";
}

int32_t chooseOutputOffset(const std::string& device, std::optional<int32_t> given) {
  const std::optional<std::string> path = outputOffsetsPath();
  OutputOffsets offsets = path ? parseOutputOffsets(readSmallFile(*path)) : OutputOffsets{};
  if (!given) {
    const auto found = offsets.find(device);
    return found != offsets.end() ? found->second : 0;
  }
  const auto known = offsets.find(device);
  // Writes only what differs: 180 over a remembered 180 changes nothing, nor does 0 for an unknown
  // device, while 0 over 180 removes the entry.
  const bool changes = *given == 0 ? known != offsets.end() : known == offsets.end() || known->second != *given;
  if (!changes || !storable(device) || !path) return *given;
  if (*given == 0) {
    offsets.erase(device);
  } else {
    offsets[device] = *given;
  }
  std::error_code ignored;  // a folder that cannot be made shows as the write's failure
  std::filesystem::create_directories(std::filesystem::path(*path).parent_path(), ignored);
  const std::string text = formatOutputOffsets(offsets);
  const std::string error =
      writeWholeFile(*path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  if (!error.empty()) {
    std::fprintf(stderr, "kalvora: cannot remember the offset for '%s' in '%s': %s\n", device.c_str(), path->c_str(),
                 error.c_str());
  } else if (*given == 0) {
    std::fprintf(stderr, "kalvora: the offset for the output '%s' is forgotten\n", device.c_str());
  } else {
    std::fprintf(stderr, "kalvora: offset %d ms remembered for the output '%s'\n", static_cast<int>(*given),
                 device.c_str());
  }
  return *given;
}
