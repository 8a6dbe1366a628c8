#pragma once
// What the user is told about a song that cannot be played: one English line on stderr naming the
// file and why, and German words in the window. A single song is told in a message box; in a list
// of songs a box would stop the list until someone clicks it, so the words are shown over the
// picture for a few seconds instead, after which the list goes on.
#include <string>

enum class Telling { box, overPicture };

void tellUnplayable(const std::string& song, const std::string& why, Telling how = Telling::box);

// The German words of a message box, told as `how` says; over the picture, Escape or a close
// request end the program meanwhile, as in a frame loop.
void tellInWindow(const std::string& text, Telling how);
