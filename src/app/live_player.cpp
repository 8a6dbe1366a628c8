#include "app/live_player.h"

#include <cstdio>

#include "animation/animator.h"
#include "app/live_beat_log.h"
#include "player/sync_mark.h"
#include "app/program.h"
#include "live/live_beats.h"
#include "platform/capture.h"
#include "platform/clock.h"
#include "platform/dialogs.h"

namespace {
// Capture runs while this lives: ending the program unwinds through it, so the capture thread
// never hands a block to a tracker that is gone.
class CaptureSession {
 public:
  explicit CaptureSession(LiveBeats& beats, const std::string& device) {
    std::string error;
    const bool started = startCapture(
        device, [&beats](const int16_t* frames, size_t count, int32_t clock) { beats.capture(frames, count, clock); },
        error);
    if (!started) {
      std::fprintf(stderr, "kalvora: %s\n", error.c_str());
      std::fflush(stderr);
      endProgramWithStatus(1);
    }
  }
  ~CaptureSession() { stopCapture(); }
  CaptureSession(const CaptureSession&) = delete;
  CaptureSession& operator=(const CaptureSession&) = delete;
};
}  // namespace

void playLive(const std::string& device, int32_t offsetMs) {
  LiveBeats beats(offsetMs, captureRate);
  const CaptureSession capture(beats, device);
  Animator animator = startUp();
  LiveBeatLog log;
  // Each beat starts where the one before was to end, so that lateness of a frame never adds up.
  int32_t start = millisecs();
  for (;;) {
    const LiveBeat beat = beats.beatFrom(start, millisecs());
    if (beat.newVeil) animator.nextVeil();
    if (beat.onMusic) log.write(beats.captureMillisAt(start));
    markBeatStart();  // on the first of the beat's records
    int32_t recordStart = start;
    for (const BeatRecord& record : beat.records) {
      animator.animateBeat(record, recordStart);
      recordStart = static_cast<int32_t>(static_cast<uint32_t>(recordStart) + static_cast<uint32_t>(record.duration));
    }
    endBeatMark();
    start = static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(beat.duration));
  }
}
