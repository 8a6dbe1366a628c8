/*
 * Plays files through libsndfile as mono or stereo float frames. Opening checks the header's
 * channel count and rate, works out which speaker each channel belongs to, and gives the handle
 * and that layout to a decoder. Each read then pulls interleaved chunks in the file's own channel
 * count and mixes them down frame by frame. A running frame count, compared with the announced
 * length, tells a cut file from a finished one, so seeking has to keep that count in step.
 */
#include "audio/sndfile_decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "audio/downmix.h"

namespace {
Speaker speakerOf(int map) {
  switch (map) {
    case SF_CHANNEL_MAP_LEFT:
    case SF_CHANNEL_MAP_FRONT_LEFT: return Speaker::frontLeft;
    case SF_CHANNEL_MAP_RIGHT:
    case SF_CHANNEL_MAP_FRONT_RIGHT: return Speaker::frontRight;
    case SF_CHANNEL_MAP_MONO:
    case SF_CHANNEL_MAP_CENTER:
    case SF_CHANNEL_MAP_FRONT_CENTER: return Speaker::center;
    case SF_CHANNEL_MAP_LFE: return Speaker::lfe;
    case SF_CHANNEL_MAP_SIDE_LEFT: return Speaker::sideLeft;
    case SF_CHANNEL_MAP_SIDE_RIGHT: return Speaker::sideRight;
    case SF_CHANNEL_MAP_REAR_LEFT: return Speaker::rearLeft;
    case SF_CHANNEL_MAP_REAR_RIGHT: return Speaker::rearRight;
    case SF_CHANNEL_MAP_REAR_CENTER: return Speaker::rearCenter;
    default: return Speaker::other;
  }
}

// The file's own channel map wins. Without one, the order is the format's convention: Vorbis order
// for Opus, WAVE order for the rest. Either way the layout describes the channels in stored order.
std::vector<Speaker> layoutOf(SNDFILE* file, int channels, AudioFormat format) {
  std::vector<int> map(static_cast<size_t>(channels));
  // The size is passed in bytes and has to match one int per channel.
  if (sf_command(file, SFC_GET_CHANNEL_MAP_INFO, map.data(), static_cast<int>(map.size() * sizeof(int))) == SF_TRUE) {
    std::vector<Speaker> layout;
    for (int m : map) layout.push_back(speakerOf(m));
    return layout;
  }
  return format == AudioFormat::oggOpus ? vorbisOrder(channels) : waveOrder(channels);
}

// libsndfile says why a file did not open in words meant for programmers ("SF_INFO struct
// incomplete"); those a damaged song gives are said here in a listener's words.
std::string whyNotOpened() {
  // A failed open leaves no handle to ask, so this reads the library's global error; call it right
  // after the failure, before another libsndfile call replaces the text.
  const std::string said = sf_strerror(nullptr);
  static const struct {
    const char* libraryWords;
    const char* reason;
  } known[] = {
      {"SF_INFO struct incomplete", "the header gives no sample rate, channel count or format"},
      {"Channel count is zero", "the header gives no channels"},
      {"unimplemented format", "the header is damaged or names an encoding that cannot be read"},
      {"possibly a pipe", "no audio after the header"},
      {"unknown format", "the contents do not match the header"},
  };
  for (const auto& k : known) {
    if (said.find(k.libraryWords) != std::string::npos) return k.reason;
  }
  return "the file is damaged (" + said + ")";
}

// Owns the handle from construction on and closes it when destroyed.
class SndfileDecoder : public Decoder {
 public:
  SndfileDecoder(SNDFILE* file, const SF_INFO& info, std::vector<Speaker> layout)
      : file_(file), announced_(info.frames), downmix_(std::move(layout), info.channels == 1 ? 1 : 2) {
    rate_ = info.samplerate;
    channels_ = downmix_.outChannels();
    if (info.frames > 0 && info.frames != SF_COUNT_MAX) lengthFrames_ = info.frames;
    // libsndfile knows the exact length of every format but MP3, where it is an estimate.
    exactLength_ = (info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG;
  }
  ~SndfileDecoder() override { sf_close(file_); }

  // Frames decoded before a failure are still returned, and the next call gives -1. If the header
  // announces 10000 frames but the data stops at 9000, a request for 10000 reads 4096, 4096 and
  // 808, returns 9000, and then reports the damage.
  long read(float* out, long frames) override {
    if (failed_) return -1;
    const int in = downmix_.inChannels();
    long done = 0;
    while (done < frames) {
      const long want = std::min<long>(frames - done, chunkFrames);
      // Sized by the file's channels, not the output's: six-channel sound needs 4096 * 6 floats
      // for a full chunk.
      buffer_.resize(static_cast<size_t>(want) * static_cast<size_t>(in));
      sf_count_t n = sf_readf_float(file_, buffer_.data(), want);
      if (n < 0 || sf_error(file_) != SF_ERR_NO_ERROR) {
        failed_ = true;
        break;
      }
      for (sf_count_t i = 0; i < n; ++i) downmix_.frame(buffer_.data() + i * in, 1, out + (done + i) * channels_);
      done += static_cast<long>(n);
      decoded_ += n;
      if (n < want) {
        // A file that ends before the length its header gives is cut short.
        if (exactLength_ && announced_ > 0 && decoded_ < announced_) failed_ = true;
        break;
      }
    }
    if (failed_ && done == 0) return -1;
    return done;
  }

  bool seek(int64_t frame) override {
    const sf_count_t at = sf_seek(file_, static_cast<sf_count_t>(std::max<int64_t>(frame, 0)), SEEK_SET);
    if (at < 0) return false;
    // Counted from the song's start, not from the seek; otherwise jumping to 9000 of 10000 frames
    // would end with a count of 1000 and look like a cut file.
    decoded_ = at;
    failed_ = false;
    return true;
  }

 private:
  static constexpr long chunkFrames = 4096;
  SNDFILE* file_;
  sf_count_t announced_;
  sf_count_t decoded_ = 0;
  bool exactLength_ = true;
  bool failed_ = false;
  Downmix downmix_;
  std::vector<float> buffer_;
};
}  // namespace

std::unique_ptr<Decoder> openSndfile(const std::string& path, AudioFormat format, std::string& error) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    error = whyNotOpened();
    return nullptr;
  }
  if (info.channels < 1 || info.samplerate < lowestRate || info.samplerate > highestRate) {
    error = "unsupported channel count or sample rate (" + std::to_string(info.channels) + " channels at " +
            std::to_string(info.samplerate) + " Hz)";
    // No decoder owns the handle yet, so it is closed here.
    sf_close(file);
    return nullptr;
  }
  return std::make_unique<SndfileDecoder>(file, info, layoutOf(file, info.channels, format));
}
