#pragma once
// The described loader of the default beat script.
#include <string>

#include "audio/sound_data.h"
#include "schedule/beat_schedule.h"

inline const std::string defaultScriptPath = "media/Morvane_-_01_-_Calling.script";

// Reads the whole beat script, then starts its music and returns the schedule; or shows the
// described message box and dialog and ends the program.
BeatSchedule loadBeatScript(std::string scriptPath);
// The same, also handing back the music and the channel it plays on.
struct LoadedScript {
  BeatSchedule schedule;
  SoundPtr sound;
  ChannelId channel = 0;
};
LoadedScript loadScriptAndMusic(std::string scriptPath);

// The described read error: the line on stderr, then the end with status -1.
[[noreturn]] void endWithReadError();
