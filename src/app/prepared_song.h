#pragma once
// A song made ready to play on a thread of its own (app/open_song.h), so that the window goes on
// answering Escape, a close request and signals meanwhile: its file opened (which may block on a
// stalled file system), then its beats: the script beside it, or the schedule made from its music. A long
// song without a script gets a first schedule made from its opening, soon enough to start with,
// and the whole song's schedule later (see schedule/schedule_splice.h for how it takes over).
// The next song of a list is prepared this way while the one before it plays.
//
// Threads: made, asked and destroyed on one thread (the program's); the work runs on another,
// which blocks the termination signals so that they reach the program's thread. Destroying a
// PreparedSong stops its work at its next look (between two blocks of samples); a worker stuck
// in opening a file is not waited for but left to end on its own, holding nothing but its own
// state.
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "audio/sound_data.h"
#include "schedule/beat_schedule.h"

class PreparedSong {
 public:
  // Seconds analysed on their own to start a song without a script with.
  static constexpr double openingSeconds = 20;

  explicit PreparedSong(std::string path);
  ~PreparedSong();
  PreparedSong(const PreparedSong&) = delete;
  PreparedSong& operator=(const PreparedSong&) = delete;

  const std::string& path() const { return path_; }

  // True once the song can start (its sound and a first schedule are there) or is known not to;
  // waits up to `wait` for that.
  bool ready(std::chrono::milliseconds wait = std::chrono::milliseconds(0));
  // True once all the work is done (the whole song's schedule is there, or was not needed).
  bool finished() const;

  // Once ready: the sound, or null with `error` saying why (in English).
  SoundPtr sound() const;
  std::string error() const;
  // Once ready, with a sound: the schedule to start with, or none when the script beside the song
  // cannot be read (then `scriptPath` names it and `error` says why).
  std::optional<BeatSchedule> firstSchedule() const;
  std::string scriptPath() const;
  // The whole song's schedule, once, when it came after the first one.
  std::optional<BeatSchedule> takeWholeSchedule();
  // For BeatPlayer::setScheduleUpdate: once the whole song's schedule has come, it takes over
  // `playing` at its first section start from beat `next` on (schedule/schedule_splice.h); true
  // when it did.
  bool takeOver(size_t next, BeatSchedule& playing);

 private:
  struct Work;
  std::string path_;
  std::shared_ptr<Work> work_;
};
