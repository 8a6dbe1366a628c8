#pragma once
// The command line of both programs, every mode in one table of options (command_line.cpp):
//   kalvora [OPTION]... [SONG]...     kalvora --listen [DEVICE]     kalvora --export OUT [SONG]
//   kalvora-recorder [OPTION]... [SONG]
// A new option is one row there and a field here.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class ProgramKind { player, recorder };

// How much the video is compressed: a level that suits each codec, or the codec's own constant
// rate factor (lower is better and bigger; 0 is lossless with H.264).
enum class Quality { low, medium, high };

// What --export asks to be made: OUT's extension names the container, and with it the scale of
// --crf (both checked by the export).
struct ExportOptions {
  std::string out;
  std::string song;  // empty: the bundled song
  int size = 640;    // the square picture's side in the file
  int fps = 60;
  std::optional<uint32_t> seed;  // unset: seeded from the clock, as the player is
  Quality quality = Quality::medium;
  std::optional<int> crf;  // set: used instead of quality
};

struct CommandLine {
  bool help = false;
  bool version = false;
  bool fullscreen = false;
  bool listen = false;       // paint what a capture device hears instead of songs
  std::string listenDevice;  // empty: the monitor of the default output
  bool listDevices = false;
  int32_t offsetMs = 0;      // beats shown that much later
  bool offsetGiven = false;  // with songs, offsetMs is remembered for the output device
  bool noTitle = false;      // no song's name over the picture
  bool stay = false;         // after the last song: the idle loop, not the window closed
  bool repeat = false;       // after the last song: the list again
  std::vector<std::string> songs;       // as given: files or folders
  std::optional<ExportOptions> exportTo;  // set: render a video file instead of playing
};

struct ParsedCommandLine {
  CommandLine options;
  std::string error;  // one line naming what is wrong; empty when the line is good
};

ParsedCommandLine parseCommandLine(ProgramKind kind, const std::vector<std::string>& args);

std::string helpText(ProgramKind kind);
std::string versionText(ProgramKind kind);
