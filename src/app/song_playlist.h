#pragma once
// The program shell for songs named on the command line: plays each in turn in one window, tells
// the user about a song that cannot be played (a German box in the window, an English line on
// stderr) and goes on with the next. Only this shell and the described loader end the program.
#include <string>
#include <vector>

// Start-up, every song in turn, then the idle loop. Ends with status 1 when no song could be played.
void playSongs(const std::vector<std::string>& songs);
