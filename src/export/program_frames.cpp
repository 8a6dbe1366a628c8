#include "export/program_frames.h"

#include <chrono>
#include <cstring>
#include <optional>

#include "animation/animator.h"
#include "animation/beat_animation.h"
#include "app/beat_player.h"
#include "app/program.h"
#include "platform/canvas/canvas.h"
#include "platform/clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/sound.h"

namespace {
using SteadyClock = std::chrono::steady_clock;

double secondsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// Thrown from the present hook to leave the program early; the headless run unwinds it like
// the program's own end.
constexpr int leftEarly = -100;

// Holds the latest presented picture until the next one shows how many video frames it covers.
class PictureHandover {
 public:
  PictureHandover(FrameClock& clock, PictureQueue& queue, const std::atomic<bool>& stop, DrawingSeconds& seconds)
      : clock_(clock), queue_(queue), stop_(stop), seconds_(seconds) {}

  void musicStarts() { musicStarted_ = true; }

  void present(int32_t time, const Canvas& canvas) {
    if (musicStarted_ && !origin_) origin_ = time;
    // Pictures before the animation's first (the wait message) cover no frame of their own.
    handOver(origin_ ? clock_.takeFramesBefore(elapsedMillis(*origin_, time)) : 0);
    if (clock_.done()) leave(FramesEnd::complete);
    if (stop_) leave(FramesEnd::stopped);

    auto waitStart = SteadyClock::now();
    std::optional<int> slot = queue_.acquire();
    auto copyStart = SteadyClock::now();
    seconds_.waiting += std::chrono::duration<double>(copyStart - waitStart).count();
    if (!slot) leave(FramesEnd::cancelled);
    std::memcpy(queue_.pixels(*slot), canvas.pixels(),
                static_cast<size_t>(canvas.width()) * static_cast<size_t>(canvas.height()) * sizeof(uint32_t));
    pending_ = slot;
    seconds_.copying += secondsSince(copyStart);
  }

  // The last picture stays on screen until the music ends.
  void holdToTheEnd() { handOver(clock_.takeRest()); }

  FramesEnd end() const { return end_; }

 private:
  void handOver(int64_t frames) {
    if (!pending_) return;
    if (frames > 0) {
      queue_.push({*pending_, clock_.nextFrame() - frames, frames});
    } else {
      queue_.release(*pending_);
    }
    pending_.reset();
  }

  [[noreturn]] void leave(FramesEnd why) {
    end_ = why;
    throw ProgramEnded{leftEarly};
  }

  FrameClock& clock_;
  PictureQueue& queue_;
  const std::atomic<bool>& stop_;
  DrawingSeconds& seconds_;
  bool musicStarted_ = false;
  std::optional<int32_t> origin_;  // when the first picture since the music started was presented
  std::optional<int> pending_;
  FramesEnd end_ = FramesEnd::complete;
};
}  // namespace

FramesEnd drawProgramFrames(const ExportSong& song, uint32_t seed, FrameClock& clock, PictureQueue& queue,
                            const std::atomic<bool>& stop, DrawingSeconds& seconds) {
  const auto start = SteadyClock::now();
  PictureHandover handover(clock, queue, stop, seconds);
  HeadlessRun run(static_cast<int32_t>(seed));
  run->keepFrames = false;
  run->onPresent = [&](int32_t time, const Canvas& canvas) { handover.present(time, canvas); };
  // As in a fresh process, whatever an earlier export in this one left behind.
  beatStart = 0;

  std::optional<int> status = run.run([&] {
    startUp();
    // The music starts here, as the loader starts it, right before the first beat.
    handover.musicStarts();
    playSound(song.sound);
    Animator animator;
    BeatPlayer(song.schedule).playBeats(animator);
  });
  seconds.total += secondsSince(start);
  if (status == leftEarly) return handover.end();
  if (status) return FramesEnd::programEnded;
  handover.holdToTheEnd();
  return FramesEnd::complete;
}
