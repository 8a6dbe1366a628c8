#include "app/song_paths.h"

#include <algorithm>
#include <filesystem>

#include "audio/audio_format.h"

namespace fs = std::filesystem;

SongList resolveSongs(const std::vector<std::string>& arguments) {
  SongList list;
  for (const std::string& argument : arguments) {
    std::error_code error;
    const fs::path path = fs::absolute(argument, error);
    const fs::file_status status = fs::status(path, error);
    if (error || !fs::exists(status)) {
      // A link that leads in a circle or a folder that may not be entered is no missing file.
      const bool missing = !error || error == std::errc::no_such_file_or_directory;
      list.error = "cannot open '" + argument + "': " + (missing ? "No such file or directory" : error.message());
      return list;
    }
    if (!fs::is_directory(status)) {
      // Anything else that is not a song (a FIFO, a text file) is told when its turn comes.
      list.songs.push_back(path.lexically_normal().string());
      continue;
    }
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(path, error)) {
      std::error_code ignored;
      if (entry.is_regular_file(ignored) && audioFormatOfFile(entry.path().string()) != AudioFormat::unknown) {
        found.push_back(entry.path().lexically_normal().string());
      }
    }
    if (error || found.empty()) {
      list.error = "no audio files in folder '" + argument + "'";
      return list;
    }
    std::sort(found.begin(), found.end());
    list.songs.insert(list.songs.end(), found.begin(), found.end());
  }
  return list;
}
