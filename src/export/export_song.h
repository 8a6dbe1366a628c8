#pragma once
// The song an export renders: its music and its beat schedule.
#include <string>
#include <variant>

#include "audio/sound_data.h"
#include "schedule/beat_schedule.h"

struct ExportSong {
  SoundPtr sound;
  BeatSchedule schedule;
};

// The music file, streamed, and the beat script beside it (the same name with ".script"), or the
// player's automatic beats when there is none; the bundled song beside the program when songPath
// is empty. The error names the file and what is wrong with it.
std::variant<ExportSong, std::string> loadExportSong(const std::string& songPath);
