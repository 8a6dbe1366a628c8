#pragma once
// A song decoded ahead while it plays: a thread of its own decodes into a bounded ring of 16-bit
// frames, which the mixer takes on the audio thread. Memory stays the ring's whatever the song's
// length. One producer (the decoding thread) and one consumer (whoever mixes): the two meet only
// at two atomic counters, so the audio thread never waits on a lock.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/decoder.h"

class StreamSource {
 public:
  // About three seconds at 44.1 kHz: far more than any stall of a loaded machine, little memory.
  static constexpr size_t defaultCapacityFrames = size_t{1} << 17;

  // Decodes the first frames here, so that a file that does not decode at all gives null before
  // anything plays; then goes on decoding on its own thread.
  static std::shared_ptr<StreamSource> start(std::unique_ptr<Decoder> decoder,
                                             size_t capacityFrames = defaultCapacityFrames);
  ~StreamSource();
  StreamSource(const StreamSource&) = delete;
  StreamSource& operator=(const StreamSource&) = delete;

  int rate() const { return rate_; }
  int channels() const { return channels_; }
  int64_t lengthFrames() const { return lengthFrames_; }

  // The consumer's side. Frames ready from the read position on.
  uint64_t available() const { return written_.load(std::memory_order_acquire) - read_; }
  // The samples of the frame `offset` frames after the read position (offset < available()).
  const int16_t* frame(uint64_t offset) const {
    return ring_.data() + ((read_ + offset) & mask_) * static_cast<size_t>(channels_);
  }
  void consume(uint64_t frames) { read_.store(read_ + frames, std::memory_order_release); }
  // No frames will come after those available: the song's end, or damage.
  bool ended() const { return ended_.load(std::memory_order_acquire); }
  bool damaged() const { return damaged_.load(std::memory_order_acquire); }
  // Taken by the first channel that plays it; a source plays once.
  bool claim() { return !claimed_.exchange(true); }

 private:
  StreamSource(std::unique_ptr<Decoder> decoder, size_t capacityFrames);
  // Decodes up to `frames` frames into the ring; false once nothing more will come.
  bool decodeInto(uint64_t frames);
  void run();

  std::unique_ptr<Decoder> decoder_;
  int rate_, channels_;
  int64_t lengthFrames_;
  std::vector<int16_t> ring_;
  uint64_t mask_;
  std::vector<float> scratch_;
  std::atomic<uint64_t> written_{0};
  std::atomic<uint64_t> read_{0};
  std::atomic<bool> ended_{false}, damaged_{false}, claimed_{false};
  std::atomic<bool> stopping_{false};
  std::mutex wakeMutex_;
  std::condition_variable wake_;
  std::thread thread_;
};
