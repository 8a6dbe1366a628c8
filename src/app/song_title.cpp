/*
 * Builds the window title on top of the song name, so both drop a missing artist alike.
 */
#include "app/song_title.h"

namespace {
const std::string dash = " \u2013 ";
}

std::string songName(const SongTags& song) {
  if (song.artist.empty() || song.titleFromFileName) return song.title;
  return song.artist + dash + song.title;
}

std::string songWindowTitle(const SongTags& song) {
  const std::string name = songName(song);
  return name.empty() ? "Kalvora" : name + dash + "Kalvora";
}
