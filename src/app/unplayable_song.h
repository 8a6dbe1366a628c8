#pragma once
// What the user is told about a song that cannot be played: one English line on stderr naming the
// file and why, and German words in the window. A single song is told in a message box; in a list
// of songs a box would stop the list until someone clicks it, so the words are shown over the
// picture for a few seconds instead, after which the list goes on.
#include <string>

#include "platform/outcome.h"

enum class Telling { box, overPicture };

// Told in a box, it quits only when a close request came meanwhile; over the picture, as
// tellInWindow.
Outcome tellUnplayable(const std::string& song, const std::string& why, Telling how = Telling::box);

// The German words of a message box, told as `how` says; over the picture, Escape or a close
// request quit at once, as in a frame loop; in a box, a close request that came meanwhile (a
// termination signal closes the box) quits once it is closed.
Outcome tellInWindow(const std::string& text, Telling how);
