#pragma once
// The beat script: blocks of a count and 7-byte beat records; the last block counts.
#include <cstdint>
#include <string>
#include <vector>

extern int32_t beatCount;
extern std::vector<uint8_t> beatVariety;
extern std::vector<int32_t> beatDurations;
extern std::vector<uint8_t> beatPaintings;
extern std::vector<uint8_t> beatBrushes;

extern const std::string defaultScriptPath;  // "media/Morvane_-_01_-_Calling.script"

// Reads the whole beat script into the beat arrays, then starts its music; or ends the program.
void loadBeatScript(std::string scriptPath);
