#pragma once
// The command line of kalvora-beats: SONG [-o SCRIPT], --help, --version.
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
