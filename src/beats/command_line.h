#pragma once
// The command line of kalvora-beats: SONG [-o SCRIPT], --help, --version, read from one table
// of options (command_line.cpp) the GNU way.
#include <string>
#include <vector>

struct BeatsOptions {
  enum class Action { analyse, help, version } action = Action::analyse;
  std::string song;
  std::string script;  // where the script goes: -o, or beside the song
};

struct ParsedBeatsOptions {
  BeatsOptions options;
  std::string error;  // one line for the user when the arguments are wrong
};

ParsedBeatsOptions parseBeatsOptions(const std::vector<std::string>& args);

// The options' lines of the help.
std::string beatsOptionHelp();
