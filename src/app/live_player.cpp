#include "app/live_player.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "animation/animator.h"
#include "app/live_beat_log.h"
#include "app/program.h"
#include "app/sync_mark.h"
#include "images/screen.h"
#include "live/live_beats.h"
#include "platform/capture.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/outcome.h"
#include "platform/playback_clock.h"
#include "platform/window.h"

namespace {
// Capture runs while this lives: live mode returns through it, so the capture thread never hands
// a block to a tracker that is gone.
class CaptureSession {
 public:
  explicit CaptureSession(LiveBeats& beats, const std::string& device) {
    started_ = startCapture(
        device, [&beats](const int16_t* frames, size_t count, int32_t clock) { beats.capture(frames, count, clock); },
        error_);
  }
  ~CaptureSession() {
    if (started_) stopCapture();
  }
  bool started() const { return started_; }
  const std::string& error() const { return error_; }
  CaptureSession(const CaptureSession&) = delete;
  CaptureSession& operator=(const CaptureSession&) = delete;

 private:
  bool started_ = false;
  std::string error_;
};

// While the sound server is away the window says so, in the colour of the program's wait message,
// over calm frames: drawn on every frame, as the veils fade the picture beneath it.
void drawServerAway() {
  constexpr const char* lines[] = {"Der Soundserver ist nicht erreichbar.", "Kalvora hoert wieder zu, sobald er zurueck ist."};
  setColor(160, 140, 120);
  float y = screenCenter - 16;
  for (const char* line : lines) {
    drawText(line, screenCenter - 4.0f * static_cast<float>(std::char_traits<char>::length(line)), y);
    y += 20;
  }
}

Outcome paintAwayBeat(Animator& animator, const BeatRecord& record, int32_t start) {
  if (!animator.beginBeat(record, start)) return Outcome::goOn();
  for (;;) {
    if (stopRequested()) return Outcome::quit();
    if (!animator.drawFrame(playbackMillis())) return Outcome::goOn();
    drawServerAway();
    presentFrame();
    waitTimer(animator.frameTimer());
  }
}

// The server going away is said once on stderr; the window says it for as long as it lasts.
class ServerWatch {
 public:
  bool away() {
    const bool away = captureServerAway();
    if (away && !told_) {
      std::fprintf(stderr, "kalvora: the sound server went away; listening again as soon as it is back\n");
      std::fflush(stderr);
      told_ = true;
    }
    return away;
  }

 private:
  bool told_ = false;
};

// KALVORA_CAPTURE_STATS=1: once a second, frames captured, frames the capture lost and the first
// frame of sound, on stderr: a test or benchmark checks that nothing was lost and places what it
// played on the capture timeline.
class CaptureStats {
 public:
  CaptureStats() {
    const char* on = std::getenv("KALVORA_CAPTURE_STATS");
    on_ = on != nullptr && *on != '\0' && *on != '0';
  }
  void maybeWrite(const LiveBeats& beats, int32_t now) {
    if (!on_ || (written_ && elapsedMillis(last_, now) < 1000)) return;
    written_ = true;
    last_ = now;
    std::fprintf(stderr, "kalvora: capture: %llu frames, %llu lost, sound from frame %lld\n",
                 static_cast<unsigned long long>(beats.framesCaptured()),
                 static_cast<unsigned long long>(beats.framesLost()), static_cast<long long>(beats.firstSoundFrame()));
    std::fflush(stderr);
  }

 private:
  bool on_ = false;
  bool written_ = false;
  int32_t last_ = 0;
};
}  // namespace

Outcome playLive(const std::string& device, int32_t offsetMs) {
  LiveBeats beats(offsetMs, captureRate);
  const CaptureSession capture(beats, device);
  if (!capture.started()) return Outcome::error(1, "kalvora: " + capture.error());
  Animator animator = startUp();
  if (Outcome window = windowOpened(); !window.goesOn()) return window;
  LiveBeatLog log;
  ServerWatch server;
  CaptureStats stats;
  // Each beat starts where the one before was to end, so that lateness of a frame never adds up.
  int32_t start = millisecs();
  for (;;) {
    stats.maybeWrite(beats, millisecs());
    const bool away = server.away();
    const LiveBeat beat = beats.beatFrom(start, millisecs());
    if (beat.newVeil) animator.nextVeil();
    if (beat.onMusic) log.write(beats.captureMillisAt(start));
    markBeatStart();  // on the first of the beat's records
    int32_t recordStart = start;
    for (const BeatRecord& record : beat.records) {
      const Outcome painted =
          away ? paintAwayBeat(animator, record, recordStart) : animator.animateBeat(record, recordStart);
      if (!painted.goesOn()) return painted;
      recordStart = static_cast<int32_t>(static_cast<uint32_t>(recordStart) + static_cast<uint32_t>(record.duration));
    }
    endBeatMark();
    start = static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(beat.duration));
  }
}
