#pragma once
// The described loader of the default beat script.
#include <string>

#include "audio/sound_data.h"
#include "platform/outcome.h"
#include "schedule/beat_schedule.h"

inline const std::string defaultScriptPath = "media/Morvane_-_01_-_Calling.script";

// The loaded script: its schedule, its music and the channel it plays on. An outcome that does
// not go on leaves the rest empty: quit after the described message box or dialog, or the
// described read error (status -1, "Error reading from stream").
struct LoadedScript {
  BeatSchedule schedule;
  SoundPtr sound;
  ChannelId channel = 0;
  Outcome outcome;
};
// Reads the whole beat script (asked for in a dialog when the path is empty), then starts its
// music.
LoadedScript loadScriptAndMusic(std::string scriptPath);
