#pragma once
// The bounded queue between the drawing thread and the encoding thread: a fixed pool of picture
// buffers (the encoder's colour planes, yuv420PlanesIn), so memory stays the same however long the song is, and the drawing waits when the
// encoder falls behind.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

struct QueuedPicture {
  int slot;
  int64_t firstFrame;  // the video frames that show it: firstFrame to firstFrame + count - 1
  int64_t count;
};

class PictureQueue {
 public:
  PictureQueue(int slots, size_t bytesPerPicture);

  uint8_t* picture(int slot) { return buffers_[static_cast<size_t>(slot)].data(); }
  const uint8_t* picture(int slot) const { return buffers_[static_cast<size_t>(slot)].data(); }

  // A free buffer, waiting for one; nullopt once the queue is cancelled.
  std::optional<int> acquire();
  void release(int slot);
  void push(const QueuedPicture& picture);
  // The next picture, waiting for one; nullopt once the producer has finished and all are taken,
  // or the queue is cancelled.
  std::optional<QueuedPicture> pop();

  void finish();  // the producer will push nothing more
  void cancel();  // either side gives up: every wait ends
  bool cancelled() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::vector<uint8_t>> buffers_;
  std::vector<int> free_;
  std::deque<QueuedPicture> queued_;
  bool finished_ = false;
  bool cancelled_ = false;
};
