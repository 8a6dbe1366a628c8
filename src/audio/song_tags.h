#pragma once
// A song's name as its file's tags give it: title, artist and album, read with TagLib from the
// tag format the file's content holds (ID3v1 and ID3v2 in MP3 and WAV, RIFF INFO in WAV, Vorbis
// comments in FLAC, Ogg Vorbis and Ogg Opus), never by the file's name. Reading never fails:
// a file with no title, or one that cannot be read at all (or is not a regular file), is named by
// its file name.
//
// Every text is valid UTF-8 on one line: control characters become spaces, runs of white space
// one space, and the ends are trimmed. A field the file gives more than once is joined with ", ".
#include <string>

struct SongTags {
  std::string title;   // empty only for an empty path
  std::string artist;  // empty when the file does not say
  std::string album;   // empty when the file does not say
  bool titleFromFileName = false;  // the file named no title: title is its file name without the extension
};

SongTags readSongTags(const std::string& path);
