#include "export/export_song.h"

#include <unistd.h>

#include <climits>
#include <filesystem>

#include "app/beat_script.h"
#include "app/open_song.h"
#include "audio/decoder.h"

namespace {
// The bundled song lies in media/ beside the executable, wherever the user runs it from.
std::filesystem::path programFolder() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return std::filesystem::current_path();
  path[n] = '\0';
  return std::filesystem::path(path).parent_path();
}
}  // namespace

std::variant<ExportSong, std::string> loadExportSong(const std::string& songPath,
                                                     const std::function<bool()>& stopWanted) {
  // The bundled song's script lies beside it, as any song's does.
  const std::string music = songPath.empty()
                                ? (programFolder() / std::filesystem::path(defaultScriptPath).replace_extension(".ogg")).string()
                                : songPath;
  std::variant<SoundPtr, SongFault> sound = openSongSound(music);
  if (auto* fault = std::get_if<SongFault>(&sound)) return fault->line();
  ExportSong song;
  song.sound = std::get<SoundPtr>(sound);
  // A file that does not give its length (an Ogg Opus file cut short) is measured by decoding it
  // once: the video runs as far as the song plays.
  song.frames = song.sound->lengthFrames();
  if (song.frames < 0) song.frames = playableFrames(music);
  if (song.frames <= 0) return "cannot tell how long " + music + " is";

  AnalysisWatch watch;
  watch.stopWanted = stopWanted;
  std::variant<BeatSchedule, SongFault> beats = songBeats(music, *song.sound, watch);
  if (auto* fault = std::get_if<SongFault>(&beats)) return fault->line();
  song.schedule = std::move(std::get<BeatSchedule>(beats));
  return song;
}
