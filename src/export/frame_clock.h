#pragma once
// The times of a video's frames, and which of them a picture covers. Video frame k stands
// 1000 k / fps ms, rounded up, after the music's start. The player paces its k-th picture to
// 1000 k / 60 ms rounded to a whole millisecond, down or up depending on where its 16, 17, 17
// pattern stood when the music began; rounding the frames' times up makes frame k show what the
// player's k-th picture shows at 60 fps.
#include <cstdint>

class FrameClock {
 public:
  FrameClock(int fps, int64_t totalFrames) : fps_(fps), total_(totalFrames) {}

  // The video's frame count for a song of that many sample frames: it covers the whole song and
  // ends within one frame after it.
  static int64_t framesFor(int64_t sampleFrames, int sampleRate, int fps);

  // ms after the music's start
  int64_t frameTime(int64_t k) const { return (k * 1000 + fps_ - 1) / fps_; }
  // Hands out the frames not handed out yet that stand before `ms` (ms after the music's start).
  // Returns how many.
  int64_t takeFramesBefore(int64_t ms);
  // Hands out every frame left (the picture held to the end of the music).
  int64_t takeRest();

  int64_t nextFrame() const { return next_; }
  int64_t totalFrames() const { return total_; }
  bool done() const { return next_ >= total_; }

 private:
  int fps_;
  int64_t total_;
  int64_t next_ = 0;
};
