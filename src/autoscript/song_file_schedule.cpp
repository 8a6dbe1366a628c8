#include "autoscript/song_file_schedule.h"

#include <vector>

#include "analysis/song_schedule.h"
#include "autoscript/sndfile_song.h"

ScheduleResult analyseSongFile(const std::string& path, const ProgressReport& progress) {
  SndfileSong song(path);
  if (!song.isOpen()) return {{}, "cannot read " + path + " as a song: " + song.error()};

  ScheduleMaker maker(song.sampleRate());
  std::vector<float> block(16384);
  long long read = 0;
  while (size_t n = song.readMono(block)) {
    maker.push(std::span(block).first(n));
    read += static_cast<long long>(n);
    if (progress && song.frames() > 0) progress(static_cast<double>(read) / static_cast<double>(song.frames()));
  }
  if (!song.error().empty()) return {{}, "cannot decode " + path + ": " + song.error()};
  return {maker.finish(), {}};
}
