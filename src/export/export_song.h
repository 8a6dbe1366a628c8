#pragma once
// The song an export renders: its music and its beat schedule.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "audio/sound_data.h"
#include "schedule/beat_schedule.h"

struct ExportSong {
  SoundPtr sound;
  BeatSchedule schedule;
  int64_t frames = 0;  // the music's length: as the file gives it, or as far as it plays
};

// The music file, streamed, and its beats as the player gives them (app/open_song.h); the bundled
// song beside the program when songPath is empty. The error names the file and what is wrong with it. `stopWanted` ends an analysis of
// the song early (the song then has steady beats; the caller looks at why it stopped).
std::variant<ExportSong, std::string> loadExportSong(const std::string& songPath,
                                                     const std::function<bool()>& stopWanted = {});
