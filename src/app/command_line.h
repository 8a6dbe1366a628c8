#pragma once
// The command line of both programs:
//   kalvora [OPTIONS] [SONG...]     kalvora-recorder [OPTIONS] [SONG]
// Options are looked up in one table (command_line.cpp): a new option is one line there and a
// field here.
#include <cstdint>
#include <string>
#include <vector>

enum class ProgramKind { player, recorder };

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
  std::vector<std::string> songs;  // as given: files or folders
};

struct ParsedCommandLine {
  CommandLine options;
  std::string error;  // one line naming what is wrong; empty when the line is good
};

ParsedCommandLine parseCommandLine(ProgramKind kind, const std::vector<std::string>& args);

std::string helpText(ProgramKind kind);
std::string versionText(ProgramKind kind);
