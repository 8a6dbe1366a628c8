#pragma once
// The described loader's way from a beat script to its music.
#include <string>

// The music a beat script names: the script's path without its last 7 characters (the length of
// ".script", whatever they are), with ".ogg".
std::string musicPathForScript(const std::string& scriptPath);
