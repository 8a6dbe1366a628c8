/*
 * Chooses the decoder for a path from the format detected there and hands it back with either a
 * decoder or an error text; the frame count is built on the same opening step.
 */
#include "audio/decoder.h"

#include <vector>

#include "audio/audio_format.h"
#include "audio/mp3_decoder.h"
#include "audio/sndfile_decoder.h"
#include "audio/vorbis_decoder.h"

OpenedDecoder openDecoder(const std::string& path) {
  OpenedDecoder opened;
  // A folder or a FIFO is refused before anything would wait on it.
  const AudioFormat format = audioFormatOfFile(path, &opened.error);
  if (!opened.error.empty()) return opened;
  switch (format) {
    case AudioFormat::unknown:
      opened.error = "not an audio file in a supported format (Ogg Vorbis, Opus, FLAC, MP3, WAV)";
      return opened;
    case AudioFormat::oggVorbis:
      opened.decoder = openVorbisFile(path, opened.error);
      break;
    case AudioFormat::mp3:
      opened.decoder = openMp3(path, opened.error);
      break;
    // Opus, FLAC and WAV all land here; the format goes along because the fallback channel order
    // differs for Opus.
    default:
      opened.decoder = openSndfile(path, format, opened.error);
      break;
  }
  return opened;
}

int64_t playableFrames(const std::string& path) {
  OpenedDecoder opened = openDecoder(path);
  if (!opened.decoder) return -1;
  std::vector<float> chunk(4096 * static_cast<size_t>(opened.decoder->channels()));
  int64_t frames = 0;
  // Damage (-1) stops the loop just as the end (0) does, so the frames before it still count.
  for (long n; (n = opened.decoder->read(chunk.data(), 4096)) > 0;) frames += n;
  return frames;
}
