#pragma once
// Opening a song to play or to render: its music, streamed, and its beats. This is the one place
// that decides which beats a song gets: the beat script beside it (schedule/script_path.h) when
// there is one; otherwise the schedule the analysis makes of its music, kept in the cache
// (autoscript/schedule_cache.h); should the analysis fail (said in one line on stderr), steady
// 120 BPM beats for the song's length, each choosing its painting at random.
//
// A script that is there but cannot be read (damaged, a folder, a FIFO, too large) is a fault, not
// a missing script. Nothing here waits on a FIFO: a song or a script that is one is refused.
#include <string>
#include <variant>

#include "audio/sound_data.h"
#include "autoscript/song_file_schedule.h"
#include "schedule/beat_schedule.h"

struct SongFault {
  enum class Kind { cannotRead, cannotPlay, script } kind = Kind::cannotPlay;
  std::string file;  // the song's path, or its script's for Kind::script
  std::string why;   // in a few English words

  // One line for the terminal: "cannot read F: why", "cannot play F: why" or
  // "cannot read the beat script F: why".
  std::string line() const;
};

// The song's music, streamed from its file.
std::variant<SoundPtr, SongFault> openSongSound(const std::string& path);

// The song's beats; `sound` is its music (for the length of steady beats). `watch` is handed to
// the analysis: its `opening` gets a long song's opening schedule early, and once `stopWanted`
// says so the analysis ends at once (steady beats are returned; the caller knows why).
std::variant<BeatSchedule, SongFault> songBeats(const std::string& path, const Sound& sound,
                                                const AnalysisWatch& watch = {});

struct OpenedSong {
  SoundPtr sound;
  BeatSchedule schedule;
};

// Both of the above.
std::variant<OpenedSong, SongFault> openSong(const std::string& path, const AnalysisWatch& watch = {});
