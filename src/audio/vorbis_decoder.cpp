#include "audio/vorbis_decoder.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cerrno>
#include <limits>
#include <optional>
#include <vector>

#include "audio/downmix.h"

namespace {
// A Vorbis packet yields at most half of the largest block (8192) per channel, and even an
// empty packet costs a byte of lacing, so no honest stream holds more frames than this per byte.
constexpr uint64_t maxFramesPerByte = 4096;

// Where libvorbisfile reads from: a file or bytes in memory, through one set of callbacks.
struct Source {
  std::FILE* file = nullptr;
  const uint8_t* bytes = nullptr;
  std::size_t size = 0;
  std::size_t position = 0;
};

size_t readSource(void* into, size_t size, size_t count, void* data) {
  auto* s = static_cast<Source*>(data);
  if (s->file != nullptr) return std::fread(into, size, count, s->file);
  std::size_t n = std::min(size * count, s->size - s->position);
  std::memcpy(into, s->bytes + s->position, n);
  s->position += n;
  return size == 0 ? 0 : n / size;
}

int seekSource(void* data, ogg_int64_t offset, int whence) {
  auto* s = static_cast<Source*>(data);
  if (s->file != nullptr) return std::fseek(s->file, static_cast<long>(offset), whence);
  ogg_int64_t base = whence == SEEK_SET ? 0
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->position)
                                          : static_cast<ogg_int64_t>(s->size);
  ogg_int64_t target = base + offset;
  if (target < 0 || target > static_cast<ogg_int64_t>(s->size)) return -1;
  s->position = static_cast<std::size_t>(target);
  return 0;
}

long tellSource(void* data) {
  auto* s = static_cast<Source*>(data);
  return s->file != nullptr ? std::ftell(s->file) : static_cast<long>(s->position);
}

// libvorbisfile quietly stops at the last complete page, so a file cut short would pass for a
// shorter song: it is played up to the cut and then told as damaged. A complete stream ends with a
// page that carries the end-of-stream flag; the last page starts within the last 64 KiB, so only
// the tail is looked at.
bool endsWithCompleteStream(const uint8_t* tail, std::size_t size) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(size));
  std::memcpy(buffer, tail, size);
  ogg_sync_wrote(&sync, static_cast<long>(size));
  bool lastPageEnds = false;
  for (;;) {
    ogg_page page;
    long seek = ogg_sync_pageseek(&sync, &page);
    if (seek > 0) lastPageEnds = ogg_page_eos(&page) != 0;
    else if (seek == 0) break;
  }
  ogg_sync_clear(&sync);
  return lastPageEnds;
}

constexpr std::size_t tailBytes = 65536 + 65307;  // a whole page of the largest size fits

class VorbisDecoder : public Decoder {
 public:
  ~VorbisDecoder() override {
    if (opened_) ov_clear(&vf_);
    if (source_.file != nullptr) std::fclose(source_.file);
  }

  bool open(Source source, uint64_t sizeBytes, bool cutShort) {
    source_ = source;
    cutShort_ = cutShort;
    ov_callbacks callbacks{readSource, seekSource, nullptr, tellSource};
    if (ov_open_callbacks(&source_, &vf_, nullptr, 0, callbacks) != 0) return false;
    opened_ = true;
    const vorbis_info* first = ov_info(&vf_, 0);
    if (first == nullptr || first->channels < 1 || first->rate <= 0 || first->rate > std::numeric_limits<int>::max()) {
      return false;
    }
    rate_ = static_cast<int>(first->rate);
    channels_ = first->channels == 1 ? 1 : 2;
    frameLimit_ = sizeBytes * maxFramesPerByte;
    const ogg_int64_t total = ov_pcm_total(&vf_, -1);
    if (total > 0 && static_cast<uint64_t>(total) <= frameLimit_) lengthFrames_ = total;
    return true;
  }

  long read(float* out, long frames) override {
    long done = 0;
    while (done < frames) {
      if (pendingAt_ < pendingFrames_) {
        // A chained file may change its channel count from one link to the next; every link is
        // fitted to the first one's layout. (Links at another rate are kept as they are.)
        const long n = std::min(frames - done, pendingFrames_ - pendingAt_);
        for (long i = 0; i < n; ++i) {
          for (int c = 0; c < pendingChannels_; ++c) frame_[c] = pending_[c][pendingAt_ + i];
          downmix_->frame(frame_.data(), 1, out + (done + i) * channels_);
        }
        pendingAt_ += n;
        done += n;
        continue;
      }
      if (failed_) return done > 0 ? done : -1;
      int link = 0;
      long n = ov_read_float(&vf_, &pending_, 4096, &link);
      if (n == 0 && cutShort_) n = -1;  // the cut
      if (n == 0) break;                // the end of the song
      // A damaged or missing page (OV_HOLE) or a broken link, or more sound than the bytes can
      // honestly hold: nothing after it is played.
      decoded_ += n > 0 ? static_cast<uint64_t>(n) : 0;
      if (n < 0 || decoded_ > frameLimit_) {
        failed_ = true;
        continue;
      }
      const vorbis_info* info = ov_info(&vf_, link);
      const int linkChannels = info != nullptr ? info->channels : 1;
      if (!downmix_ || downmix_->inChannels() != linkChannels) downmix_.emplace(vorbisOrder(linkChannels), channels_);
      frame_.resize(static_cast<size_t>(linkChannels));
      pendingChannels_ = linkChannels;
      pendingFrames_ = n;
      pendingAt_ = 0;
    }
    return done;
  }

  bool seek(int64_t frame) override {
    if (ov_pcm_seek(&vf_, static_cast<ogg_int64_t>(std::max<int64_t>(frame, 0))) != 0) return false;
    // What was decoded ahead belongs to the old place; damage further on is met again there.
    pendingFrames_ = pendingAt_ = 0;
    decoded_ = static_cast<uint64_t>(std::max<int64_t>(frame, 0));
    failed_ = false;
    return true;
  }

 private:
  Source source_;
  OggVorbis_File vf_{};
  bool opened_ = false;
  bool cutShort_ = false;  // the last page does not end the stream
  bool failed_ = false;
  uint64_t frameLimit_ = 0;
  uint64_t decoded_ = 0;
  float** pending_ = nullptr;
  long pendingFrames_ = 0, pendingAt_ = 0;
  int pendingChannels_ = 0;
  std::optional<Downmix> downmix_;
  std::vector<float> frame_;
};
}  // namespace

std::unique_ptr<Decoder> openVorbisFile(const std::string& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rbe");
  if (file == nullptr) {
    error = std::strerror(errno);
    return nullptr;
  }
  std::vector<uint8_t> tail;
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(file) : -1;
  if (size > 0) {
    const long from = std::max<long>(0, size - static_cast<long>(tailBytes));
    tail.resize(static_cast<std::size_t>(size - from));
    ok = std::fseek(file, from, SEEK_SET) == 0 && std::fread(tail.data(), 1, tail.size(), file) == tail.size() &&
         std::fseek(file, 0, SEEK_SET) == 0;
  }
  if (!ok || size <= 0) {
    error = ok ? "the file is empty" : std::strerror(errno);
    std::fclose(file);
    return nullptr;
  }
  auto decoder = std::make_unique<VorbisDecoder>();
  if (!decoder->open(Source{file}, static_cast<uint64_t>(size), !endsWithCompleteStream(tail.data(), tail.size()))) {
    error = "not a readable Ogg Vorbis stream";
    return nullptr;  // the decoder closes the file
  }
  return decoder;
}

std::unique_ptr<Decoder> openVorbisMemory(const uint8_t* bytes, std::size_t size) {
  if (bytes == nullptr || size == 0) return nullptr;
  const std::size_t from = size > tailBytes ? size - tailBytes : 0;
  auto decoder = std::make_unique<VorbisDecoder>();
  Source source;
  source.bytes = bytes;
  source.size = size;
  if (!decoder->open(source, size, !endsWithCompleteStream(bytes + from, size - from))) return nullptr;
  return decoder;
}
