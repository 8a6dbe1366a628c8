#include "platform/ogg_decode.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// A Vorbis packet yields at most half of the largest block (8192) per channel, and even an
// empty packet costs a byte of lacing, so no honest stream holds more frames than this per byte.
constexpr uint64_t maxFramesPerByte = 4096;
// Above this the file is not a song (over an hour and a half at 44.1 kHz): refuse it rather
// than exhaust memory.
constexpr uint64_t maxFrames = uint64_t{1} << 28;
constexpr std::size_t maxFileBytes = std::size_t{1} << 30;

struct MemoryFile {
  const uint8_t* bytes;
  std::size_t size;
  std::size_t position = 0;
};

size_t readMemory(void* into, size_t size, size_t count, void* source) {
  auto* file = static_cast<MemoryFile*>(source);
  std::size_t wanted = size * count;
  std::size_t left = file->size - file->position;
  std::size_t n = std::min(wanted, left);
  std::memcpy(into, file->bytes + file->position, n);
  file->position += n;
  return size == 0 ? 0 : n / size;
}

int seekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(source);
  ogg_int64_t base = whence == SEEK_SET ? 0
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(file->position)
                                          : static_cast<ogg_int64_t>(file->size);
  ogg_int64_t target = base + offset;
  if (target < 0 || target > static_cast<ogg_int64_t>(file->size)) return -1;
  file->position = static_cast<std::size_t>(target);
  return 0;
}

long tellMemory(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->position); }

// libvorbisfile quietly stops at the last complete page, so a file cut short would pass for a
// shorter song. A complete stream ends with a page that carries the end-of-stream flag.
bool endsWithCompleteStream(const uint8_t* bytes, std::size_t size) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  bool lastPageEnds = false;
  std::size_t offset = 0;
  constexpr std::size_t chunk = 1 << 16;
  for (;;) {
    ogg_page page;
    long seek = ogg_sync_pageseek(&sync, &page);
    if (seek > 0) {
      lastPageEnds = ogg_page_eos(&page) != 0;
      continue;
    }
    if (seek < 0) continue;  // bytes between pages; the decoder reports a damaged page itself
    if (offset == size) break;
    std::size_t n = std::min(chunk, size - offset);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(n));
    std::memcpy(buffer, bytes + offset, n);
    ogg_sync_wrote(&sync, static_cast<long>(n));
    offset += n;
  }
  ogg_sync_clear(&sync);
  return lastPageEnds;
}

int16_t toSample(float value) {
  float scaled = std::floor(value * 32768.0f + 0.5f);
  return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

// Vorbis orders three or more channels with the centre between the front pair (L, C, R, ...),
// except for four channels (FL, FR, RL, RR); the front pair is what stereo keeps.
int rightFrontIndex(int channels) {
  if (channels == 3 || (channels >= 5 && channels <= 8)) return 2;
  return 1;
}

}  // namespace

std::optional<Sound> decodeOggVorbis(const uint8_t* bytes, std::size_t size) {
  if (bytes == nullptr || size == 0 || !endsWithCompleteStream(bytes, size)) return std::nullopt;

  MemoryFile file{bytes, size};
  ov_callbacks callbacks{readMemory, seekMemory, nullptr, tellMemory};
  OggVorbis_File vf;
  if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) return std::nullopt;

  std::optional<Sound> result;
  const vorbis_info* first = ov_info(&vf, 0);
  if (first != nullptr && first->channels >= 1 && first->rate > 0 &&
      first->rate <= std::numeric_limits<int>::max()) {
    Sound sound;
    sound.rate = static_cast<int>(first->rate);
    sound.channels = first->channels == 1 ? 1 : 2;
    const uint64_t frameLimit = std::min(maxFrames, static_cast<uint64_t>(size) * maxFramesPerByte);
    ogg_int64_t announced = ov_pcm_total(&vf, -1);
    if (announced > 0 && static_cast<uint64_t>(announced) <= frameLimit) {
      sound.samples.reserve(static_cast<std::size_t>(announced) * sound.channels);
    }

    bool intact = true;
    uint64_t frames = 0;
    for (;;) {
      float** pcm = nullptr;
      int link = 0;
      long n = ov_read_float(&vf, &pcm, 4096, &link);
      if (n == 0) break;  // end of the file
      // A damaged or missing page (OV_HOLE) or a broken link: the song is not intact.
      if (n < 0) {
        intact = false;
        break;
      }
      frames += static_cast<uint64_t>(n);
      if (frames > frameLimit) {
        intact = false;
        break;
      }
      // A chained file may change its channel count from one link to the next; every link is
      // fitted to the first one's layout. (Links at another rate are kept as they are.)
      const vorbis_info* info = ov_info(&vf, link);
      int linkChannels = info != nullptr ? info->channels : 1;
      const float* left = pcm[0];
      const float* right = linkChannels >= 2 ? pcm[rightFrontIndex(linkChannels)] : pcm[0];
      for (long i = 0; i < n; ++i) {
        if (sound.channels == 1) {
          sound.samples.push_back(toSample(linkChannels >= 2 ? (left[i] + right[i]) * 0.5f : left[i]));
        } else {
          sound.samples.push_back(toSample(left[i]));
          sound.samples.push_back(toSample(right[i]));
        }
      }
    }
    if (intact) result = std::move(sound);
  }
  ov_clear(&vf);
  return result;
}

std::optional<Sound> decodeOggVorbisFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return std::nullopt;
  std::vector<uint8_t> bytes;
  bool ok = std::fseek(f, 0, SEEK_END) == 0;
  long size = ok ? std::ftell(f) : -1;
  ok = ok && size > 0 && static_cast<unsigned long>(size) <= maxFileBytes && std::fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(static_cast<std::size_t>(size));
    ok = std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  }
  std::fclose(f);
  if (!ok) return std::nullopt;
  std::optional<Sound> sound = decodeOggVorbis(bytes.data(), bytes.size());
  if (sound) sound->path = path;
  return sound;
}
