/*
 * Reads the words of an export command line into ExportOptions, or gives one line saying what is
 * wrong with them. A single pass over the words checks each value as it is met, except the crf,
 * whose range depends on the container. That container is not stored: it is derived from the
 * extension of the output name wherever it is needed. The first error found ends the parsing, so a
 * caller gets either complete options or a message.
 */
#include "export_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <filesystem>

namespace {
// Even, because the 4:2:0 pictures the codecs take halve both sides.
constexpr int smallestSize = 64;
constexpr int largestSize = 4096;

// The whole text has to be a number: "30x" leaves a rest, "+30" and " 30" do not start as
// from_chars wants, and a value too big for long long is an error. Negative numbers pass, so
// callers check the range themselves.
std::optional<long long> wholeNumber(const std::string& text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [rest, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || rest != end) return std::nullopt;
  return value;
}
}  // namespace

// Only the last extension counts, in either case: Clip.MP4 is mp4 and a.mp4.webm is webm. A file
// named just ".mp4" has no extension for std::filesystem and gives none.
std::optional<Container> containerFor(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  // Taken as unsigned char because tolower is undefined for the negative values a plain char may
  // hold.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".mp4") return Container::mp4;
  if (extension == ".webm") return Container::webm;
  if (extension == ".mkv") return Container::mkv;
  return std::nullopt;
}

int largestCrf(Container container) { return container == Container::webm ? 63 : 51; }

// Matches the exact word at any position; "--export=clip.mp4" does not count.
bool asksForExport(std::span<const std::string> words) {
  return std::find(words.begin(), words.end(), "--export") != words.end();
}

std::variant<ExportOptions, std::string> parseExportOptions(std::span<const std::string> words) {
  ExportOptions options;
  bool haveOut = false;
  bool haveQuality = false;
  std::optional<std::string> crfText;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    const bool takesValue = word == "--export" || word == "--size" || word == "--fps" || word == "--seed" ||
                            word == "--quality" || word == "--crf";
    // Checked once for all these options, so that each ++i below stays within words. The next word
    // is taken as the value whatever it looks like, even with a leading dash.
    if (takesValue && i + 1 >= words.size()) return word + " needs a value";
    if (word == "--export") {
      if (haveOut) return "--export given twice";
      options.out = words[++i];
      haveOut = true;
    } else if (word == "--size") {
      auto n = wholeNumber(words[++i]);
      if (!n || *n < smallestSize || *n > largestSize || *n % 2 != 0) {
        return "--size takes an even number from " + std::to_string(smallestSize) + " to " +
               std::to_string(largestSize) + ", not '" + words[i] + "'";
      }
      options.size = static_cast<int>(*n);
    } else if (word == "--fps") {
      auto n = wholeNumber(words[++i]);
      if (!n || (*n != 30 && *n != 50 && *n != 60)) return "--fps takes 30, 50 or 60, not '" + words[i] + "'";
      options.fps = static_cast<int>(*n);
    } else if (word == "--seed") {
      auto n = wholeNumber(words[++i]);
      // Accepts both the signed and the unsigned way of writing 32 bits: -1 wraps to 4294967295
      // and is the same seed as that number.
      if (!n || *n < INT32_MIN || *n > UINT32_MAX) return "--seed takes a 32-bit whole number, not '" + words[i] + "'";
      options.seed = static_cast<uint32_t>(*n);
    } else if (word == "--quality") {
      const std::string& level = words[++i];
      if (level == "low") options.quality = Quality::low;
      else if (level == "medium") options.quality = Quality::medium;
      else if (level == "high") options.quality = Quality::high;
      else return "--quality takes low, medium or high, not '" + level + "'";
      haveQuality = true;
    } else if (word == "--crf") {
      // Checked once OUT names the codec, whose scale it is.
      crfText = words[++i];
    } else if (word.starts_with("-") && word.size() > 1) {
      // A lone "-" is not an option and falls through to the song. The -5 of "--seed -5" does not
      // get here, as its option has already consumed it.
      return "unknown option " + word;
    } else {
      if (!options.song.empty()) return "more than one song given: " + word;
      options.song = word;
    }
  }
  // Catches both a missing --export and one with an empty name.
  if (!haveOut || options.out.empty()) return "--export needs the name of the video file";
  if (!containerFor(options.out)) {
    return "cannot tell the video format from '" + options.out + "': name it .mp4, .webm or .mkv";
  }
  if (crfText) {
    // Tested after the loop, so the two options clash in whichever order they were given.
    if (haveQuality) return "--quality and --crf do not go together: give one of them";
    // The container is known to exist from the check above. With --crf 60, clip.webm is accepted
    // (up to 63) and clip.mp4 refused (up to 51), even when --crf comes before --export.
    const int largest = largestCrf(*containerFor(options.out));
    auto n = wholeNumber(*crfText);
    if (!n || *n < 0 || *n > largest) {
      return "--crf takes a whole number from 0 to " + std::to_string(largest) + " for " +
             std::filesystem::path(options.out).extension().string() + ", not '" + *crfText + "'";
    }
    options.crf = static_cast<int>(*n);
  }
  return options;
}
