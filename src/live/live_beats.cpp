#include "live/live_beats.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace {
// The nearest a predicted beat may come to the beat before it, as a share of the period: closer,
// the beat after it is taken (the prediction moved back by more than half a beat).
constexpr double leastShareOfPeriod = 0.5;
// A beat that would start this close to now (ms) could not be shown in time: the next one is taken.
constexpr double leastLeadMs = 4.0;
constexpr uint8_t calmPainting = 0;  // the zoom: the gentlest movement
// Capture that has not come for this long (ms) tells nothing of now (the sound server went away):
// the beats are calm until it comes again.
constexpr double staleCaptureMs = 500.0;
// Lost frames go to the tracker as silence in pieces of at most this many.
constexpr size_t silencePiece = 44100;

// The records the player paints a beat of this painting with. A crowded beat is two flashes,
// each half of it; the second goes on from the first's colour.
std::vector<BeatRecord> recordsOf(const LivePainting& p, int32_t duration) {
  if (!p.halves) return {{p.fullVariety, duration, p.painting, p.brush}};
  const int32_t first = duration / 2;
  return {{p.fullVariety, first, p.painting, p.brush}, {0, duration - first, p.painting, p.brush}};
}
}  // namespace

LiveBeats::LiveBeats(int32_t offsetMs, double sampleRate)
    : offsetMs_(offsetMs), tracker_(sampleRate), clock_(sampleRate) {}

void LiveBeats::capture(const int16_t* stereo, size_t frames, int32_t clock) {
  std::lock_guard lock(mutex_);
  if (stereo == nullptr) {
    // Not an arrival: the block after the lost frames tells where the capture is.
    framesLost_ += frames;
    framesCaptured_ += frames;
    mono_.assign(std::min(frames, silencePiece), 0.0f);
    for (size_t left = frames; left > 0; left -= std::min(left, silencePiece))
      tracker_.push(std::span<const float>(mono_.data(), std::min(left, silencePiece)));
    return;
  }
  if (firstSound_ < 0) {
    const int16_t* end = stereo + frames * 2;
    const int16_t* sound = std::find_if(stereo, end, [](int16_t v) { return v != 0; });
    if (sound != end) firstSound_ = static_cast<int64_t>(framesCaptured_) + (sound - stereo) / 2;
  }
  mono_.resize(frames);
  for (size_t i = 0; i < frames; ++i) mono_[i] = (stereo[2 * i] + stereo[2 * i + 1]) / 65536.0f;
  clock_.blockArrived(framesCaptured_, frames, clock);
  lastArrival_ = clock_.unwrap(clock);
  framesCaptured_ += frames;
  tracker_.push(mono_);
}

uint64_t LiveBeats::framesCaptured() const {
  std::lock_guard lock(mutex_);
  return framesCaptured_;
}

uint64_t LiveBeats::framesLost() const {
  std::lock_guard lock(mutex_);
  return framesLost_;
}

int64_t LiveBeats::firstSoundFrame() const {
  std::lock_guard lock(mutex_);
  return firstSound_;
}

double LiveBeats::captureMillisAt(int32_t clock) const {
  std::lock_guard lock(mutex_);
  if (!clock_.known()) return 0;
  return clock_.secondsAt(clock_.unwrap(clock) - offsetMs_) * 1000.0;
}

LiveBeat LiveBeats::calmBeat(int32_t duration) {
  LiveBeat beat;
  beat.duration = duration;
  beat.records = {{0, duration, calmPainting, noBrush}};
  return beat;
}

LiveBeat LiveBeats::beatFrom(int32_t start, int32_t now) {
  LiveBeatEstimate estimate;
  double startSeconds = 0;
  int32_t duration = 0;
  BeatFeatures ended;
  {
    std::lock_guard lock(mutex_);
    if (clock_.known() && clock_.unwrap(now) - lastArrival_ < staleCaptureMs) estimate = tracker_.estimate();
    if (!estimate.locked) {
      startsOnBeat_ = previousOnMusic_ = false;
      afterCalm_ = true;
      return calmBeat(estimate.hearing ? listeningBeatMs : calmBeatMs);
    }
    // On the capture timeline, where the tracker's beats are.
    const double startMs = clock_.unwrap(start);
    startSeconds = clock_.secondsAt(startMs - offsetMs_);
    const double nowSeconds = clock_.secondsAt(clock_.unwrap(now) - offsetMs_);
    const double period = estimate.period;
    // The predicted beat nearest one period after this start; never less than half a period
    // after it (the prediction moved back), and never so close to now that it could not be shown.
    const double wanted = startsOnBeat_ ? startSeconds + period : nowSeconds;
    double next = estimate.lastBeat + std::round((wanted - estimate.lastBeat) / period) * period;
    const double earliest = startsOnBeat_ ? startSeconds + leastShareOfPeriod * period : startSeconds;
    while (next < earliest || next < nowSeconds + leastLeadMs / 1000.0) next += period;
    duration = static_cast<int32_t>(std::lround(clock_.clockAt(next) + offsetMs_ - startMs));
    if (startsOnBeat_ && previousOnMusic_) ended = tracker_.featuresBetween(previousStart_, startSeconds);
  }
  if (!startsOnBeat_) {
    // The beat is found: wait, calm, for its next beat, where the music's beats begin.
    startsOnBeat_ = true;
    return calmBeat(duration);
  }
  LiveBeat beat;
  beat.duration = duration;
  beat.onMusic = true;
  const LivePainting painting = paintings_.next(ended, afterCalm_);
  beat.newVeil = painting.newVeil;
  beat.records = recordsOf(painting, duration);
  afterCalm_ = false;
  previousOnMusic_ = true;
  previousStart_ = startSeconds;
  return beat;
}
