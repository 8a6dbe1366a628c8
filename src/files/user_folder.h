#pragma once
// The program's own folder among the user's base folders (the XDG base directories).
#include <optional>
#include <string>

// $VARIABLE/kalvora when VARIABLE holds an absolute path, otherwise $HOME/HOME_PLACE/kalvora; none
// when neither is set. A relative VARIABLE is not meant to be used (it would put the folder
// wherever the program happens to run), so it counts as unset.
std::optional<std::string> userFolder(const char* variable, const char* homePlace);
