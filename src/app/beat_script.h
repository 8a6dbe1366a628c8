#pragma once
// The described loader of the default beat script, and the beat arrays: the player's view of the
// schedule it plays.
#include <cstdint>
#include <string>
#include <vector>

#include "schedule/beat_schedule.h"

extern int32_t beatCount;
extern std::vector<uint8_t> beatVariety;
extern std::vector<int32_t> beatDurations;
extern std::vector<uint8_t> beatPaintings;
extern std::vector<uint8_t> beatBrushes;

extern const std::string defaultScriptPath;  // "media/Morvane_-_01_-_Calling.script"

// Fills the beat arrays from the schedule.
void setBeatArrays(const BeatSchedule& schedule);

// Reads the whole beat script and fills the beat arrays, then starts its music and returns the
// schedule; or shows the described message box and dialog and ends the program.
BeatSchedule loadBeatScript(std::string scriptPath);

// The described read error: the line on stderr, then the end with status -1.
[[noreturn]] void endWithReadError();
