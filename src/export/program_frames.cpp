#include "export/program_frames.h"

#include <chrono>

#include "animation/animator.h"
#include "player/beat_player.h"
#include "app/program.h"
#include "images/screen.h"
#include "platform/canvas/canvas.h"
#include "platform/clock.h"
#include "export/yuv_conversion.h"

namespace {
using SteadyClock = std::chrono::steady_clock;

double secondsSince(SteadyClock::time_point start) {
  return std::chrono::duration<double>(SteadyClock::now() - start).count();
}
}  // namespace

FramesEnd drawProgramFrames(const ExportSong& song, uint32_t seed, FrameClock& clock, PictureQueue& queue,
                            const std::atomic<bool>& stop, DrawingSeconds& seconds) {
  const auto start = SteadyClock::now();
  // The animation's own clock: the video frame's time, ms after the music's start.
  int32_t now = 0;
  Canvas canvas(screenSize, screenSize);
  canvas.setBlend(alphaBlend);
  canvas.clear();
  seedRandom(static_cast<int32_t>(seed));
  Animator animator = makeAnimator(nullptr, false, [&] { return now; }, [&]() -> Canvas& { return canvas; });
  BeatPlayer player(song.schedule);

  FramesEnd end = FramesEnd::complete;
  while (!clock.done()) {
    if (stop) {
      end = FramesEnd::stopped;
      break;
    }
    const int64_t first = clock.nextFrame();
    now = static_cast<int32_t>(clock.frameTime(first));
    // After the last beat the picture stays until the music ends.
    const bool drawn = player.drawFrameAt(animator, now);
    const int64_t count = drawn ? clock.takeFramesBefore(now + 1) : clock.takeRest();

    const auto waitStart = SteadyClock::now();
    std::optional<int> slot = queue.acquire();
    const auto convertStart = SteadyClock::now();
    seconds.waiting += std::chrono::duration<double>(convertStart - waitStart).count();
    if (!slot) {
      end = FramesEnd::cancelled;
      break;
    }
    // Here rather than on the encoding thread: the canvas is still in the cache, and the queue
    // carries 1.5 bytes a pixel instead of 4.
    convertToYuv420(canvas.pixels(), screenSize, yuv420PlanesIn(queue.picture(*slot), screenSize));
    queue.push({*slot, first, count});
    seconds.converting += secondsSince(convertStart);
  }
  seconds.total += secondsSince(start);
  return end;
}
