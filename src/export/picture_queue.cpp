/*
 * Passes slot numbers between two threads rather than picture bytes: a slot leaves free_ through
 * acquire, then goes through push, pop and release back to free_, and its holder uses the buffer
 * without the lock.
 */
#include "picture_queue.h"

PictureQueue::PictureQueue(int slots, size_t bytesPerPicture) {
  buffers_.resize(static_cast<size_t>(slots));
  for (int slot = 0; slot < slots; ++slot) {
    buffers_[static_cast<size_t>(slot)].resize(bytesPerPicture);
    free_.push_back(slot);
  }
}

std::optional<int> PictureQueue::acquire() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return cancelled_ || !free_.empty(); });
  if (cancelled_) return std::nullopt;
  int slot = free_.back();
  free_.pop_back();
  return slot;
}

void PictureQueue::release(int slot) {
  {
    std::lock_guard lock(mutex_);
    free_.push_back(slot);
  }
  // Both sides wait on changed_ for different conditions, so waking only one could pick the thread
  // this slot does not help.
  changed_.notify_all();
}

void PictureQueue::push(const QueuedPicture& picture) {
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(picture);
  }
  changed_.notify_all();
}

std::optional<QueuedPicture> PictureQueue::pop() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return cancelled_ || finished_ || !queued_.empty(); });
  // Cancelling drops what is still queued; finish() lets it drain: with two pictures left, two
  // calls return them and the third gets nullopt.
  if (cancelled_ || queued_.empty()) return std::nullopt;
  QueuedPicture picture = queued_.front();
  queued_.pop_front();
  return picture;
}

void PictureQueue::finish() {
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  changed_.notify_all();
}

void PictureQueue::cancel() {
  {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
  }
  changed_.notify_all();
}

bool PictureQueue::cancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}
