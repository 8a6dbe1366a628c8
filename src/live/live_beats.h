#pragma once
// Captured audio in, the beats to show out. The capture thread hands over blocks as they arrive;
// the frame loop asks, whenever a beat starts, how long that beat lasts: until the next beat the
// tracker predicts, so that every beat is shown when it sounds. Where the music has no beat
// (silence, speech, noise) the beats are calm ones, slow and without a brush, and the picture
// dims; the beat is taken up again as soon as the tracker finds it.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "analysis/online_beat_tracker.h"
#include "live/capture_clock.h"
#include "live/live_paintings.h"
#include "schedule/beat_schedule.h"

struct LiveBeat {
  int32_t duration = 0;    // ms
  bool onMusic = false;    // a beat of the music (logged), not a calm one or the wait for the beat
  bool newVeil = false;    // the beat starts a new section: the picture starts afresh
  // The beat as the player paints it, one record after another: one for the whole beat, or two
  // half-beat flashes for a crowded one. A calm beat paints no brush (noBrush).
  std::vector<BeatRecord> records;
};

class LiveBeats {
 public:
  // How long a calm beat lasts: slow, yet short enough that the music's beat is taken up again
  // within two of its beats.
  static constexpr int32_t calmBeatMs = 750;
  // While something sounds but its beat is not found yet, calm beats are shorter, so that the
  // first beat is shown as soon as it is found.
  static constexpr int32_t listeningBeatMs = 250;

  // `offsetMs`: each beat is shown that much later than it was captured (negative: earlier).
  explicit LiveBeats(int32_t offsetMs, double sampleRate = 44100.0);

  // Called on the capture thread: interleaved stereo frames, handed over at `clock`; `stereo`
  // null for frames the capture lost, which count as silence so that the beats after them stay
  // on time.
  void capture(const int16_t* stereo, size_t frames, int32_t clock);
  // Called by the frame loop when a beat starts at `start` (clock ms, the previous beat's end);
  // `now` is the clock at the call, a little after `start` when the last frame ran late.
  LiveBeat beatFrom(int32_t start, int32_t now);
  // Where a clock moment lies on the capture timeline: ms of captured audio since the first
  // captured frame, the user's offset taken off.
  double captureMillisAt(int32_t clock) const;
  // Frames captured so far, how many of them the capture lost, and the first frame that was not
  // digital silence (-1 while none was): where the sound began on the capture timeline.
  uint64_t framesCaptured() const;
  uint64_t framesLost() const;
  int64_t firstSoundFrame() const;

 private:
  LiveBeat calmBeat(int32_t duration);

  const int32_t offsetMs_;
  mutable std::mutex mutex_;  // guards the tracker and the clock, shared with the capture thread
  OnlineBeatTracker tracker_;
  CaptureClock clock_;
  uint64_t framesCaptured_ = 0;
  uint64_t framesLost_ = 0;
  int64_t firstSound_ = -1;
  double lastArrival_ = 0;  // unwrapped clock of the latest block
  std::vector<float> mono_;

  // Kept by the frame loop only.
  LivePaintings paintings_;
  bool startsOnBeat_ = false;   // the next call's start is a beat the tracker predicted
  bool previousOnMusic_ = false;  // the beat ending at the next call is a beat of the music
  bool afterCalm_ = true;       // no beat of the music since the last calm beat
  double previousStart_ = 0;    // that beat's start, seconds on the capture timeline
};
