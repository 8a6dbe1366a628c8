#pragma once
// Records the beats of a song from key presses and writes its beat script.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/outcome.h"
#include "platform/sound.h"
#include "schedule/beat_schedule.h"

struct TBeatInfo {
  TBeatInfo() = default;
  ~TBeatInfo() {}

  uint8_t full_variety_info = 0;
  int32_t duration_info = 0;
  uint8_t paintingIndex_info = 0;
  uint8_t brushIndex_info = 0;

  // Makes a record of the four values and appends it to recordedBeats.
  static void add(std::vector<TBeatInfo>& recordedBeats, uint8_t fullVariety, int32_t duration,
                  uint8_t paintingIndex, uint8_t brushIndex);
};

// The recorded beats as the schedule their beat script holds.
BeatSchedule scheduleOf(const std::vector<TBeatInfo>& recordedBeats);

// The song just recorded, still playing on its channel, and the beats recorded for it; or, with
// an outcome that does not go on, nothing: the user stopped the recorder (Escape before the
// music, a close request, a dialog cancelled) or its music could not be loaded (after the
// described message box).
struct Recording {
  std::string musicPath;
  ChannelId channel = 0;
  BeatSchedule schedule;
  Outcome outcome;
};

// Asks for the music in a file dialog, then records it.
Recording recordBeats();
// Records the beats of this song and writes its beat script beside it (scriptPathBeside).
Recording recordBeatsFor(const std::string& musicPath);

// The file types the recorder's dialog offers: every format a song is read in.
inline constexpr const char* musicFileFilter = "Sounddateien:ogg,oga,opus,flac,mp3,wav";
