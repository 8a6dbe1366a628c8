#include "autoscript/song_file_schedule.h"

#include <memory>
#include <optional>
#include <vector>

#include "analysis/song_schedule.h"
#include "audio/decoder.h"

ScheduleResult analyseSongFile(const std::string& path, const ProgressReport& progress) {
  AnalysisWatch watch;
  watch.progress = progress;
  return analyseSongFile(path, watch);
}

ScheduleResult analyseSongFile(const std::string& path, const AnalysisWatch& watch) {
  if (watch.stopWanted && watch.stopWanted()) return {{}, {}, true};
  OpenedDecoder opened = openDecoder(path);
  if (!opened.decoder) return {{}, opened.error};
  Decoder& song = *opened.decoder;

  ScheduleMaker maker(song.rate());
  // The opening is analysed on its own as well: the whole song's analysis knows the opening's
  // beats better once it has heard what follows, but that takes the whole song's time.
  const auto openingFrames = static_cast<int64_t>(watch.openingSeconds * song.rate());
  std::optional<ScheduleMaker> opening;
  if (watch.opening && openingFrames > 0) opening.emplace(song.rate());
  constexpr long blockFrames = 16384;
  const auto channels = static_cast<size_t>(song.channels());
  std::vector<float> interleaved(blockFrames * channels);
  int64_t read = 0;
  bool damaged = false;
  for (;;) {
    if (watch.stopWanted && watch.stopWanted()) return {{}, {}, true};
    const long n = song.read(interleaved.data(), blockFrames);
    if (n < 0 && read == 0) return {{}, "the file is damaged at its start"};
    // The player plays a song up to its damage; its beats go as far.
    damaged = n < 0;
    if (n <= 0) break;
    const std::span<const float> block = std::span(interleaved).first(static_cast<size_t>(n) * channels);
    maker.pushInterleaved(block, channels);
    if (opening) {
      const auto wanted = static_cast<size_t>(std::min<int64_t>(n, openingFrames - read));
      opening->pushInterleaved(block.first(wanted * channels), channels);
      if (read + n >= openingFrames) {
        // A song no longer than its opening gets only the whole song's schedule.
        const bool more = read + n > openingFrames || song.lengthFrames() < 0 || song.lengthFrames() > openingFrames;
        if (more) watch.opening(opening->finish());
        opening.reset();
      }
    }
    read += n;
    if (watch.progress && song.lengthFrames() > 0) {
      watch.progress(static_cast<double>(read) / static_cast<double>(song.lengthFrames()));
    }
  }
  // A file with a header and no samples has no beats to find: said, as the player says it.
  if (read == 0) return {{}, "no sound could be decoded from it"};
  return {maker.finish(), {}, false, damaged};
}
