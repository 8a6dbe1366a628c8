#pragma once
// Songs given on the command line.
#include <string>
#include <vector>

struct SongList {
  std::vector<std::string> songs;  // absolute paths, folders replaced by their audio files
  std::string error;               // names the first argument that is no song; empty when all are
};

// Each argument made absolute (the program later runs in its own folder); a folder stands for
// the audio files in it, in name order. A missing path, or a folder without audio, is an error.
SongList resolveSongs(const std::vector<std::string>& arguments);
