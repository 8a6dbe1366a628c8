#pragma once
// The program shell for songs named on the command line: plays each in turn in one window, tells
// the user about a song that cannot be played (a German box in the window, an English line on
// stderr) and goes on with the next. The player's keys (player_controls.h) pause, seek and move
// through the list.
#include <functional>
#include <string>
#include <vector>

#include "platform/outcome.h"

class Animator;

struct PlaylistOptions {
  // What follows the last song's music: the window closes 2 s later (status 0), the idle loop
  // keeps it open until Escape or close, or the list starts again.
  enum class End { close, stay, repeat } end = End::close;
  // Each song's name over the picture for 4 s at its start (i shows it again either way).
  bool showNames = true;
  // Told of the animator once start-up has made it, before the first song (a test watches it).
  std::function<void(Animator&)> watch;
};

// Start-up, every song in turn, then what the options say: goes on once the list is over, quits
// when the user stops it, and ends with status 1 when no song could be played.
Outcome playSongs(const std::vector<std::string>& songs, const PlaylistOptions& options = {});
