#pragma once
// What the user is told about a song that cannot be played: a German box in the window and one
// English line on stderr, naming the file and why.
#include <string>

void tellUnplayable(const std::string& song, const std::string& why);
