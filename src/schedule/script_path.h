#pragma once
// Where the beat script of a song lies.
#include <string>

// The beat script beside a song: the song's name with its extension replaced by ".script", or
// with ".script" appended when the name has none. Always in the song's own folder.
std::string scriptPathBeside(const std::string& songPath);
