#pragma once
// Songs given on the command line, and where their beat scripts lie.
#include <string>
#include <vector>

// The beat script beside a song: the song's name with its extension replaced by ".script", or
// with ".script" appended when the name has none. Always in the song's own folder.
std::string scriptPathBeside(const std::string& songPath);

struct SongList {
  std::vector<std::string> songs;  // absolute paths, folders replaced by their audio files
  std::string error;               // names the first argument that is no song; empty when all are
};

// Each argument made absolute (the program later runs in its own folder); a folder stands for
// the audio files in it, in name order. A missing path, or a folder without audio, is an error.
SongList resolveSongs(const std::vector<std::string>& arguments);
