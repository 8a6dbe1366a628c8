#pragma once
// Loading, step by step: each step returns what it made or why it could not. The program shell
// (the described loader, or the command line's song list) decides what the user sees and whether
// the program ends.
#include <string>

#include "schedule/beat_schedule.h"

// The music a beat script names: the script's path without its last 7 characters (the length of
// ".script", whatever they are), with ".ogg".
std::string musicPathForScript(const std::string& scriptPath);

enum class ScriptReadError { none, cannotOpen, endsInsideBlock };
// The schedule of the last block of the file; nothing is changed unless it reads as a whole.
ScriptReadError readBeatSchedule(const std::string& scriptPath, BeatSchedule& schedule);
