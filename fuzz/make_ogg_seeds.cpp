// Writes the Ogg seeds of the decoder's fuzz corpus: short real songs, one mono and one stereo,
// small enough that the fuzzer can afford to mutate them. Run once; the files are checked in.
//   make_ogg_seeds <folder>
#include <cstdio>
#include <string>

#include "platform/ogg_encode.h"

namespace {
bool writeSeed(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  struct Seed {
    const char* name;
    int rate, channels;
    long frames;
  } seeds[] = {
      {"mono_8000hz_300ms.ogg", 8000, 1, 2400},
      {"stereo_11025hz_250ms.ogg", 11025, 2, 2756},
  };
  for (const Seed& seed : seeds) {
    // A different tone per channel, so a swapped or dropped channel decodes differently.
    oggtest::Signal tone = [&](int channel, long frame) {
      return oggtest::sine(330.0 + 220.0 * channel, seed.rate)(channel, frame);
    };
    if (!writeSeed(folder + "/" + seed.name, oggtest::encode(seed.rate, seed.channels, seed.frames, tone))) {
      std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), seed.name);
      return 1;
    }
  }
  return 0;
}
