#include "autoscript/song_file_schedule.h"

#include <vector>

#include "analysis/song_schedule.h"
#include "audio/decoder.h"

ScheduleResult analyseSongFile(const std::string& path, const ProgressReport& progress) {
  OpenedDecoder opened = openDecoder(path);
  if (!opened.decoder) return {{}, opened.error};
  Decoder& song = *opened.decoder;

  ScheduleMaker maker(song.rate());
  constexpr long blockFrames = 16384;
  const auto channels = static_cast<size_t>(song.channels());
  std::vector<float> interleaved(blockFrames * channels);
  int64_t read = 0;
  for (;;) {
    const long n = song.read(interleaved.data(), blockFrames);
    if (n < 0) return {{}, "cannot decode " + path + ": the file is damaged"};
    if (n == 0) break;
    maker.pushInterleaved(std::span(interleaved).first(static_cast<size_t>(n) * channels), channels);
    read += n;
    if (progress && song.lengthFrames() > 0) {
      progress(static_cast<double>(read) / static_cast<double>(song.lengthFrames()));
    }
  }
  return {maker.finish(), {}};
}
