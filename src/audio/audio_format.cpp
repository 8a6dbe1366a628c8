#include "audio/audio_format.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace {
// The size check comes first, so a head too short for the magic is no match rather than an
// overread.
bool startsWith(std::span<const uint8_t> head, std::string_view magic, size_t at = 0) {
  return head.size() >= at + magic.size() && std::equal(magic.begin(), magic.end(), head.begin() + at);
}

bool contains(std::span<const uint8_t> head, std::string_view text) {
  return std::search(head.begin(), head.end(), text.begin(), text.end()) != head.end();
}

// An MPEG audio frame header: 11 sync bits, a version other than reserved, layer III, II or I,
// a bit rate index other than 15 and a sample rate index other than 3.
bool mpegFrameAt(std::span<const uint8_t> head) {
  // The bytes FF FB 90 00 pass: version 3, layer 1, bit rate index 9, sample rate index 0.
  if (head.size() < 4 || head[0] != 0xFF || (head[1] & 0xE0) != 0xE0) return false;
  const int version = (head[1] >> 3) & 3, layer = (head[1] >> 1) & 3;
  const int bitRate = head[2] >> 4, sampleRate = (head[2] >> 2) & 3;
  return version != 1 && layer != 0 && bitRate != 15 && sampleRate != 3;
}
}  // namespace

AudioFormat audioFormatOf(std::span<const uint8_t> head) {
  if (startsWith(head, "OggS")) {
    if (contains(head, "\x01vorbis")) return AudioFormat::oggVorbis;
    if (contains(head, "OpusHead")) return AudioFormat::oggOpus;
    if (contains(head, "\x7F" "FLAC")) return AudioFormat::flac;
    return AudioFormat::unknown;
  }
  if (startsWith(head, "fLaC")) return AudioFormat::flac;
  if ((startsWith(head, "RIFF") || startsWith(head, "RF64")) && startsWith(head, "WAVE", 8)) {
    // MPEG audio in a WAVE file (format tag 0x50 or 0x55 in a leading "fmt " chunk) is read as
    // the MP3 it is: libmpg123 skips the header quietly, where libsndfile's use of it would not.
    const bool mpeg = startsWith(head, "fmt ", 12) && head.size() >= 22 && head[21] == 0 &&
                      (head[20] == 0x50 || head[20] == 0x55);
    return mpeg ? AudioFormat::mp3 : AudioFormat::wav;
  }
  if (startsWith(head, "ID3") || mpegFrameAt(head)) return AudioFormat::mp3;
  return AudioFormat::unknown;
}

AudioFormat audioFormatOfFile(const std::string& path, std::string* why) {
  auto unreadable = [&](const std::string& reason) {
    if (why != nullptr) *why = reason;
    return AudioFormat::unknown;
  };
  // Non-blocking, so that a FIFO cannot hold the open up.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return unreadable(std::strerror(errno));
  std::vector<uint8_t> head(audioHeadBytes);
  struct stat info{};
  ssize_t n = 0;
  std::string reason;
  if (fstat(fd, &info) != 0) reason = std::strerror(errno);
  else if (S_ISDIR(info.st_mode)) reason = "it is a folder";
  else if (!S_ISREG(info.st_mode)) reason = "it is not a regular file";
  else if ((n = read(fd, head.data(), head.size())) < 0) reason = std::strerror(errno);
  else if (n == 0) reason = "the file is empty";
  close(fd);
  if (!reason.empty()) return unreadable(reason);
  head.resize(static_cast<size_t>(n));
  return audioFormatOf(head);
}
