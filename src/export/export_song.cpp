#include "export/export_song.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/automatic_schedule.h"
#include "app/beat_script.h"
#include "audio/decoder.h"
#include "schedule/script_path.h"
#include "platform/sound.h"

namespace {
// The bundled song lies in media/ beside the executable, wherever the user runs it from.
std::filesystem::path programFolder() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return std::filesystem::current_path();
  path[n] = '\0';
  return std::filesystem::path(path).parent_path();
}

bool readable(const std::filesystem::path& path, std::string& why) {
  std::ifstream file(path, std::ios::binary);
  if (file) return true;
  why = std::strerror(errno);
  return false;
}
}  // namespace

std::variant<ExportSong, std::string> loadExportSong(const std::string& songPath,
                                                     const std::function<bool()>& stopWanted) {
  std::filesystem::path music;
  std::filesystem::path script;
  if (songPath.empty()) {
    script = programFolder() / defaultScriptPath;
    music = std::filesystem::path(script).replace_extension(".ogg");
  } else {
    music = songPath;
    script = scriptPathBeside(songPath);
  }

  std::string why;
  if (!readable(music, why)) return "cannot read " + music.string() + ": " + why;
  ExportSong song;
  song.sound = loadSong(music.string(), why);
  if (!song.sound) return "cannot play " + music.string() + ": " + why;
  // A file that does not give its length (an Ogg Opus file cut short) is measured by decoding it
  // once: the video runs as far as the song plays.
  song.frames = song.sound->lengthFrames();
  if (song.frames < 0) song.frames = playableFrames(music.string());
  const int64_t frames = song.frames;
  if (frames <= 0) return "cannot tell how long " + music.string() + " is";

  // Without a beat script beside it, the song gets the beats the player would give it.
  std::error_code missing;
  if (!std::filesystem::exists(script, missing)) {
    song.schedule = automaticScheduleFor(music.string(), frames * 1000 / song.sound->rate, stopWanted);
    return song;
  }
  if (!readable(script, why)) return "cannot read the beat script " + script.string() + ": " + why;
  std::ifstream file(script, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (!parseBeatScript(bytes, song.schedule)) {
    return "cannot read the beat script " + script.string() + ": it ends inside a block";
  }
  return song;
}
