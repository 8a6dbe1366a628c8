// kalvora-oggpcm SONG.ogg [OUT.raw]
// Decodes SONG.ogg with the program's own loader and writes its samples to OUT.raw as the sound
// device gets them: 16-bit signed little-endian, interleaved. Prints "rate channels frames".
// Exit status 1 when the song cannot be loaded or OUT.raw cannot be written.
#include <bit>
#include <cstdio>
#include <vector>

#include "audio/sound_samples.h"
#include "platform/sound.h"

static_assert(std::endian::native == std::endian::little, "the raw output is written as it lies in memory");

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: kalvora-oggpcm SONG.ogg [OUT.raw]\n");
    return 2;
  }
  SoundPtr sound = loadSound(argv[1], 0);
  if (!sound) {
    std::fprintf(stderr, "kalvora-oggpcm: cannot load %s\n", argv[1]);
    return 1;
  }
  const std::vector<int16_t> samples = samplesOf(*sound);
  if (argc == 3) {
    std::FILE* out = std::fopen(argv[2], "wb");
    bool written = out != nullptr &&
                   std::fwrite(samples.data(), sizeof(int16_t), samples.size(), out) == samples.size();
    if (out != nullptr && std::fclose(out) != 0) written = false;
    if (!written) {
      std::fprintf(stderr, "kalvora-oggpcm: cannot write %s\n", argv[2]);
      return 1;
    }
  }
  std::printf("%d %d %zu\n", sound->rate, sound->channels, samples.size() / sound->channels);
  return 0;
}
