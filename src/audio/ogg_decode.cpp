/*
 * Decodes a whole Ogg Vorbis song into 16-bit samples held in memory. The file variant loads all
 * bytes and passes them to the memory variant, which pulls chunks from a decoder until it reports
 * the end. A read error or a limit exceeded gives nullopt, so the samples gathered until then are
 * dropped.
 */
#include "audio/ogg_decode.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "audio/pcm16.h"
#include "audio/vorbis_decoder.h"

namespace {
// Above this the song does not fit in memory honestly (over an hour and a half at 44.1 kHz).
constexpr uint64_t maxFrames = uint64_t{1} << 28;
// 1 GiB, checked before the buffer for the file is allocated.
constexpr std::size_t maxFileBytes = std::size_t{1} << 30;
}  // namespace

std::optional<Sound> decodeOggVorbis(const uint8_t* bytes, std::size_t size) {
  std::unique_ptr<Decoder> decoder = openVorbisMemory(bytes, size);
  if (!decoder) return std::nullopt;
  Sound sound;
  sound.rate = decoder->rate();
  sound.channels = decoder->channels();
  // The stated length only sizes the reservation, and only up to maxFrames, so a wrong value
  // cannot ask for huge memory; the loop counts the real frames itself.
  if (decoder->lengthFrames() > 0 && static_cast<uint64_t>(decoder->lengthFrames()) <= maxFrames) {
    sound.samples.reserve(static_cast<std::size_t>(decoder->lengthFrames()) * static_cast<std::size_t>(sound.channels));
  }
  std::vector<float> chunk(4096 * static_cast<std::size_t>(sound.channels));
  uint64_t frames = 0;
  for (;;) {
    long n = decoder->read(chunk.data(), 4096);
    if (n == 0) break;
    if (n < 0) return std::nullopt;  // damaged: the song is not intact
    frames += static_cast<uint64_t>(n);
    if (frames > maxFrames) return std::nullopt;
    // n counts frames, not samples: a full stereo chunk of 4096 frames holds 8192 samples.
    for (long i = 0; i < n * sound.channels; ++i) sound.samples.push_back(toPcm16(chunk[static_cast<std::size_t>(i)]));
  }
  return sound;
}

std::optional<Sound> decodeOggVorbisFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<uint8_t> bytes;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg gives -1 on failure, so this catches a failed seek as well as an empty file.
  if (size <= 0 || static_cast<uint64_t>(size) > maxFileBytes) return std::nullopt;
  in.seekg(0);
  bytes.resize(static_cast<std::size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  std::optional<Sound> sound = decodeOggVorbis(bytes.data(), bytes.size());
  if (sound) sound->path = path;
  return sound;
}
