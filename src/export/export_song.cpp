#include "export/export_song.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/beat_script.h"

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

std::variant<ExportSong, std::string> loadExportSong(const std::string& songPath) {
  std::filesystem::path music;
  std::filesystem::path script;
  if (songPath.empty()) {
    script = programFolder() / defaultScriptPath;
    music = std::filesystem::path(script).replace_extension(".ogg");
  } else {
    music = songPath;
    script = std::filesystem::path(music).replace_extension(".script");
  }

  std::string why;
  if (!readable(music, why)) return "cannot read " + music.string() + ": " + why;
  ExportSong song;
  song.sound = loadSound(music.string(), 0);
  if (!song.sound) return "cannot decode " + music.string() + ": it is not an Ogg Vorbis file";

  if (!readable(script, why)) return "cannot read the beat script " + script.string() + ": " + why;
  std::ifstream file(script, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (!parseBeatScript(bytes, song.schedule)) {
    return "cannot read the beat script " + script.string() + ": it ends inside a block";
  }
  return song;
}
