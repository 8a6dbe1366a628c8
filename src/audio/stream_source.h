#pragma once
// A song decoded ahead while it plays: a thread of its own decodes into a bounded ring of 16-bit
// frames, which the mixer takes on the audio thread. Memory stays the ring's whatever the song's
// length. One producer (the decoding thread) and one consumer (whoever mixes): the two meet only
// at two atomic counters, so the audio thread never waits on a lock.
//
// A seek is asked on the program's thread and carried out by the decoding thread, which marks
// where in the ring the frames from the new place begin; the consumer takes it from there with a
// lock it only ever tries, so the audio thread never waits for a seek either.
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

  // The program's side: the song is to play from `frame` on. Returns the seek's number (1 for
  // the first); the frames available until the consumer has taken it are from the old place.
  uint64_t seek(uint64_t frame);
  // A seek was asked that the consumer has not taken yet.
  bool seekPending() const { return seekAsked_.load(std::memory_order_acquire) != seekTaken_.load(std::memory_order_acquire); }
  // The consumer's side, never waiting: once the decoding thread has gone where a seek asked,
  // drops the frames from before it and gives the frame the song now plays from and the seek's
  // number; false when there is nothing to take yet.
  bool takeSeek(uint64_t& frame, uint64_t& number);

 private:
  StreamSource(std::unique_ptr<Decoder> decoder, size_t capacityFrames);
  // Decodes up to `frames` frames into the ring; false once nothing more will come.
  bool decodeInto(uint64_t frames);
  void goWhereAsked();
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
  // A seek: asked (program), done by the decoding thread, taken (consumer). The place and the
  // ring position where its frames begin are guarded by seekMutex_.
  std::atomic<uint64_t> seekAsked_{0}, seekDone_{0}, seekTaken_{0};
  std::mutex seekMutex_;
  uint64_t seekTarget_ = 0;
  uint64_t seekFrame_ = 0, seekStart_ = 0;
  std::mutex wakeMutex_;
  std::condition_variable wake_;
  std::thread thread_;
};
