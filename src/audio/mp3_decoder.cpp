#include "audio/mp3_decoder.h"

#include <fcntl.h>
#include <mpg123.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {
class Mp3Decoder : public Decoder {
 public:
  Mp3Decoder(mpg123_handle* handle, int fd) : handle_(handle), fd_(fd) {}
  ~Mp3Decoder() override {
    mpg123_close(handle_);
    mpg123_delete(handle_);
    close(fd_);
  }

  // The first frame's format is the song's; false with `error` set when there is no frame at all.
  bool start(std::string& error) {
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK) {
      error = "no MP3 audio in the file";
      return false;
    }
    if (rate < lowestRate || rate > highestRate || channels < 1 || channels > 2) {
      error = "unsupported channel count or sample rate (" + std::to_string(channels) + " channels at " +
              std::to_string(rate) + " Hz)";
      return false;
    }
    // From here on the output keeps this format: mpg123 converts any later frame to it.
    mpg123_format_none(handle_);
    mpg123_format(handle_, rate, channels, MPG123_ENC_FLOAT_32);
    rate_ = static_cast<int>(rate);
    channels_ = channels;
    // An estimate from the header or the bit rate: MP3 cannot tell a cut from an end.
    const off_t length = mpg123_length(handle_);
    if (length > 0) lengthFrames_ = length;
    return true;
  }

  long read(float* out, long frames) override {
    if (failed_) return -1;
    long done = 0;
    while (done < frames) {
      size_t bytes = 0;
      const size_t want = static_cast<size_t>(frames - done) * static_cast<size_t>(channels_) * sizeof(float);
      const int result = mpg123_read(handle_, out + done * channels_, want, &bytes);
      done += static_cast<long>(bytes / (sizeof(float) * static_cast<size_t>(channels_)));
      if (result == MPG123_DONE) break;
      if (result == MPG123_NEW_FORMAT) continue;
      if (result != MPG123_OK) {
        // A stretch that mpg123 could not resync across: nothing after it is played.
        failed_ = true;
        break;
      }
      if (bytes == 0) break;
    }
    if (failed_ && done == 0) return -1;
    return done;
  }

  bool seek(int64_t frame) override {
    if (mpg123_seek(handle_, static_cast<off_t>(std::max<int64_t>(frame, 0)), SEEK_SET) < 0) return false;
    failed_ = false;
    return true;
  }

 private:
  mpg123_handle* handle_;
  int fd_;
  bool failed_ = false;
};
}  // namespace

std::unique_ptr<Decoder> openMp3(const std::string& path, std::string& error) {
  // Needed only before mpg123 1.27; harmless after.
  static const bool initialised = mpg123_init() == MPG123_OK;
  int result = MPG123_OK;
  mpg123_handle* handle = initialised ? mpg123_new(nullptr, &result) : nullptr;
  if (handle == nullptr) {
    error = "the MP3 decoder cannot start";
    return nullptr;
  }
  mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_FORCE_FLOAT, 0);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    mpg123_delete(handle);
    return nullptr;
  }
  if (mpg123_open_fd(handle, fd) != MPG123_OK) {
    error = "not a readable MP3 file";
    mpg123_delete(handle);
    close(fd);
    return nullptr;
  }
  auto decoder = std::make_unique<Mp3Decoder>(handle, fd);
  if (!decoder->start(error)) return nullptr;
  return decoder;
}
