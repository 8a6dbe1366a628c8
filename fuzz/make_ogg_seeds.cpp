// Writes the Ogg seeds of the decoder's fuzz corpus: short real songs (mono, stereo, three
// channels, and a chain of a mono and a stereo link), small enough that the fuzzer can afford to
// mutate them. Run once; the files are checked in.
//   make_ogg_seeds <folder>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/ogg_encode.h"

namespace {
bool writeSeed(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}
// The same stream under another serial number, so it can follow another link in a chain.
std::vector<uint8_t> withSerial(const std::vector<uint8_t>& stream, uint32_t serial) {
  std::vector<uint8_t> out;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(stream.size()));
  std::memcpy(buffer, stream.data(), stream.size());
  ogg_sync_wrote(&sync, static_cast<long>(stream.size()));
  ogg_page page;
  while (ogg_sync_pageout(&sync, &page) == 1) {
    for (int i = 0; i < 4; ++i) page.header[14 + i] = static_cast<unsigned char>(serial >> (8 * i));
    ogg_page_checksum_set(&page);
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  }
  ogg_sync_clear(&sync);
  return out;
}

std::vector<uint8_t> song(int rate, int channels, long frames) {
  // A different tone per channel, so a swapped or dropped channel decodes differently.
  oggtest::Signal tone = [rate](int channel, long frame) {
    return oggtest::sine(330.0 + 220.0 * channel, rate)(channel, frame);
  };
  return oggtest::encode(rate, channels, frames, tone);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  std::vector<uint8_t> chain = song(8000, 1, 1600);
  std::vector<uint8_t> stereoLink = withSerial(song(8000, 2, 800), 4321);
  chain.insert(chain.end(), stereoLink.begin(), stereoLink.end());
  struct Seed {
    const char* name;
    std::vector<uint8_t> bytes;
  } seeds[] = {
      {"mono_8000hz_300ms.ogg", song(8000, 1, 2400)},
      {"stereo_11025hz_250ms.ogg", song(11025, 2, 2756)},
      {"three_channels_8000hz_200ms.ogg", song(8000, 3, 1600)},
      {"chain_mono_then_stereo_8000hz.ogg", chain},
  };
  for (const Seed& seed : seeds) {
    if (!writeSeed(folder + "/" + seed.name, seed.bytes)) {
      std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), seed.name);
      return 1;
    }
  }
  return 0;
}
