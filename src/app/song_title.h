#pragma once
// How a song is named to the user: in the window's title bar and over the picture.
#include <string>

#include "audio/song_tags.h"

// "Artist – Title", or the title alone when the file names no artist or no title of its own
// (a file name often holds the artist already).
std::string songName(const SongTags& song);
// "Artist – Title – Kalvora", degrading as songName does; "Kalvora" for a song with no name.
std::string songWindowTitle(const SongTags& song);
