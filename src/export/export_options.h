#pragma once
// What an export is asked to make:
//   `--export OUT [SONG] [--size N] [--fps F] [--seed S] [--quality low|medium|high | --crf N]`.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

// The container follows OUT's extension, and with it the codecs.
enum class Container { mp4, webm, mkv };

// How much the video is compressed: a level that suits each codec, or the codec's own constant
// rate factor (lower is better and bigger; 0 is lossless with H.264).
enum class Quality { low, medium, high };

struct ExportOptions {
  std::string out;
  std::string song;  // empty: the bundled song
  int size = 640;    // the square picture's side in the file
  int fps = 60;
  std::optional<uint32_t> seed;  // unset: seeded from the clock, as the player is
  Quality quality = Quality::medium;
  std::optional<int> crf;  // set: used instead of quality
};

std::optional<Container> containerFor(const std::string& path);
// The highest --crf the container's video codec takes (H.264 51, VP9 63).
int largestCrf(Container container);

// True when the words ask for an export at all; the program plays otherwise.
bool asksForExport(std::span<const std::string> words);
// The options, or the one line that says what is wrong with the words.
std::variant<ExportOptions, std::string> parseExportOptions(std::span<const std::string> words);
