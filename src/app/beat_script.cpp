// Placeholder until the loader is built.
#include "app/beat_script.h"

int32_t beatCount = 0;
std::vector<uint8_t> beatVariety;
std::vector<int32_t> beatDurations;
std::vector<uint8_t> beatPaintings;
std::vector<uint8_t> beatBrushes;
const std::string defaultScriptPath = "media/Morvane_-_01_-_Calling.script";

void loadBeatScript(std::string) {}
