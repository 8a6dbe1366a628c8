#include "audio/stream_source.h"

#include <algorithm>
#include <chrono>
#include <bit>

#include "audio/pcm16.h"

namespace {
constexpr uint64_t chunkFrames = 4096;
}

std::shared_ptr<StreamSource> StreamSource::start(std::unique_ptr<Decoder> decoder, size_t capacityFrames) {
  if (!decoder) return nullptr;
  std::shared_ptr<StreamSource> source(new StreamSource(std::move(decoder), capacityFrames));
  // A first chunk that yields nothing: not a song at all.
  source->decodeInto(chunkFrames);
  if (source->written_.load() == 0) return nullptr;
  // The thread stays for a song decoded whole already: it answers seeks.
  source->thread_ = std::thread(&StreamSource::run, source.get());
  return source;
}

// The ring is rounded up to a power of two so that a mask can replace a modulo: 10000 frames
// become 16384, and frame 16384 lands in slot 0 again.
StreamSource::StreamSource(std::unique_ptr<Decoder> decoder, size_t capacityFrames)
    : decoder_(std::move(decoder)),
      rate_(decoder_->rate()),
      channels_(decoder_->channels()),
      lengthFrames_(decoder_->lengthFrames()),
      ring_(std::bit_ceil(std::max<size_t>(capacityFrames, 2 * chunkFrames)) * static_cast<size_t>(channels_)),
      mask_(ring_.size() / static_cast<size_t>(channels_) - 1) {}

StreamSource::~StreamSource() {
  stopping_ = true;
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool StreamSource::decodeInto(uint64_t frames) {
  scratch_.resize(frames * static_cast<size_t>(channels_));
  long n = decoder_->read(scratch_.data(), static_cast<long>(frames));
  if (n <= 0) {
    damaged_ = n < 0;
    ended_.store(true, std::memory_order_release);
    return false;
  }
  uint64_t at = written_.load(std::memory_order_relaxed);
  for (long i = 0; i < n; ++i, ++at) {
    int16_t* out = ring_.data() + (at & mask_) * static_cast<size_t>(channels_);
    for (int c = 0; c < channels_; ++c) out[c] = toPcm16(scratch_[static_cast<size_t>(i) * channels_ + c]);
  }
  // Published only after the samples are in place, so the consumer cannot see a frame before its
  // contents.
  written_.store(at, std::memory_order_release);
  return true;
}

uint64_t StreamSource::seek(uint64_t frame) {
  uint64_t number;
  {
    std::lock_guard lock(seekMutex_);
    seekTarget_ = frame;
    number = seekAsked_.load(std::memory_order_relaxed) + 1;
    seekAsked_.store(number, std::memory_order_release);
  }
  wake_.notify_all();
  return number;
}

void StreamSource::goWhereAsked() {
  std::lock_guard lock(seekMutex_);
  const bool there = decoder_->seek(static_cast<int64_t>(seekTarget_));
  // The frames from the new place start after those written so far; a place the file cannot go
  // to ends the song there.
  seekStart_ = written_.load(std::memory_order_relaxed);
  seekFrame_ = seekTarget_;
  damaged_.store(false, std::memory_order_release);
  ended_.store(!there, std::memory_order_release);
  seekDone_.store(seekAsked_.load(std::memory_order_relaxed), std::memory_order_release);
}

bool StreamSource::takeSeek(uint64_t& frame, uint64_t& number) {
  if (seekDone_.load(std::memory_order_acquire) == seekTaken_.load(std::memory_order_relaxed)) return false;
  std::unique_lock lock(seekMutex_, std::try_to_lock);
  if (!lock) return false;
  read_.store(seekStart_, std::memory_order_release);
  frame = seekFrame_;
  number = seekDone_.load(std::memory_order_relaxed);
  seekTaken_.store(number, std::memory_order_release);
  return true;
}

void StreamSource::run() {
  const uint64_t capacity = mask_ + 1;
  while (!stopping_) {
    if (seekAsked_.load(std::memory_order_acquire) != seekDone_.load(std::memory_order_relaxed)) {
      goWhereAsked();
      continue;
    }
    const uint64_t free = capacity - (written_.load(std::memory_order_relaxed) - read_.load(std::memory_order_acquire));
    if (free < chunkFrames || ended()) {
      // The consumer never signals (it runs on the audio thread); a short nap is a tiny
      // fraction of the read-ahead.
      std::unique_lock lock(wakeMutex_);
      wake_.wait_for(lock, std::chrono::milliseconds(5), [&] {
        return stopping_.load() || seekAsked_.load() != seekDone_.load();
      });
      continue;
    }
    decodeInto(chunkFrames);  // at the end it waits for a seek back, or for the end of the song's channel
  }
}
