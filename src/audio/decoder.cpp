/*
 * Turns a path into a decoder or an error text. Each check guards the next: the path must name a
 * regular file, its bytes must tell a format, and only then does an opener run, with the error
 * string to fill in.
 */
#include "audio/decoder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "audio/audio_format.h"
#include "audio/sndfile_decoder.h"
#include "audio/vorbis_decoder.h"

OpenedDecoder openDecoder(const std::string& path) {
  OpenedDecoder opened;
  struct stat info{};
  if (stat(path.c_str(), &info) != 0) {
    opened.error = std::strerror(errno);
    return opened;
  }
  // A folder or a FIFO is refused before anything would wait on it.
  if (!S_ISREG(info.st_mode)) {
    opened.error = "not a regular file";
    return opened;
  }
  const AudioFormat format = audioFormatOfFile(path);
  switch (format) {
    case AudioFormat::unknown:
      opened.error = "not an audio file in a supported format (Ogg Vorbis, Opus, FLAC, MP3, WAV)";
      return opened;
    case AudioFormat::oggVorbis:
      opened.decoder = openVorbisFile(path, opened.error);
      break;
    // Ogg Opus, FLAC, MP3 and WAV share this opener, which is told the format found.
    default:
      opened.decoder = openSndfile(path, format, opened.error);
      break;
  }
  return opened;
}
