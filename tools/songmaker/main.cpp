// songmaker: composes the bundled song, renders it, encodes it as Ogg Vorbis and writes the beat
// script that animates it.
//
//   songmaker OGG_PATH SCRIPT_PATH
#include <cstdio>
#include <filesystem>

#include "beat_plan.h"
#include "files/atomic_file.h"
#include "mixdown.h"
#include "ogg_encoder.h"
#include "score.h"

namespace {
constexpr float kVorbisQuality = 0.4f;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s OGG_PATH SCRIPT_PATH\n", argv[0]);
    return 2;
  }
  // Rendering takes seconds: find out first whether the results can be written at all.
  for (int i = 1; i <= 2; ++i) {
    const std::filesystem::path folder = std::filesystem::path(argv[i]).parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
      std::fprintf(stderr, "songmaker: no folder %s for %s\n", folder.c_str(), argv[i]);
      return 1;
    }
  }
  using namespace songmaker;
  const StereoBuffer audio = renderSong(composeSong());
  const std::vector<std::uint8_t> ogg = encodeOggVorbis(audio, kVorbisQuality);
  if (ogg.empty()) {
    std::fprintf(stderr, "songmaker: the Vorbis encoder could not be set up\n");
    return 1;
  }
  for (const auto& [path, bytes] : {std::pair{argv[1], ogg}, std::pair{argv[2], encodeBeatScript(planBeats())}}) {
    const std::string failure = writeWholeFile(path, bytes);
    if (!failure.empty()) {
      std::fprintf(stderr, "songmaker: %s\n", failure.c_str());
      return 1;
    }
  }
  return 0;
}
