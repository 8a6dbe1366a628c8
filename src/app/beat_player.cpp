#include "app/beat_player.h"

#include <algorithm>
#include <tuple>

#include "app/beat_timing_log.h"
#include "app/sync_mark.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/outcome.h"
#include "platform/playback_clock.h"

namespace {
// A negative duration counts as none: it must not move the beats after it.
int32_t lengthOf(const BeatRecord& beat) { return std::max(beat.duration, 0); }

int32_t later(int32_t time, int32_t ms) {  // modulo 2^32
  return static_cast<int32_t>(static_cast<uint32_t>(time) + static_cast<uint32_t>(ms));
}
}  // namespace

BeatPlayer::BeatPlayer(BeatSchedule schedule, std::function<int32_t()> clock, std::function<bool()> awaitsSound)
    : schedule_(std::move(schedule)),
      sectionMarks_(marksSections()),
      clock_(std::move(clock)),
      awaitsSound_(std::move(awaitsSound)) {}

BeatPlayer::BeatPlayer(BeatSchedule schedule) : BeatPlayer(std::move(schedule), playbackMillis, playbackAwaitsSound) {}

// The clock holds until the music's first sample is heard; a frame drawn meanwhile would show the
// first beat's start (a sync mark's white) before its sound and then stand still. The picture
// before it stays instead, and the first frame comes within a millisecond or two of the sound.
Outcome BeatPlayer::waitForTheSound() const {
  if (!awaitsSound_) return Outcome::goOn();
  while (awaitsSound_()) {
    if (stopRequested()) return Outcome::quit();
    backend().sleepUntil(later(millisecs(), 1));
  }
  return Outcome::goOn();
}

// A schedule made from the song's shape marks where its sections start; a hand-made one gets a
// new veil every 16 beats.
bool BeatPlayer::marksSections() const {
  return std::any_of(schedule_.begin(), schedule_.end(),
                     [](const BeatRecord& beat) { return beat.fullVariety == sectionStartMark; });
}

bool BeatPlayer::startsVeil(size_t i) const {
  return sectionMarks_ ? i == 0 || schedule_[i].fullVariety == sectionStartMark : i % 16 == 0;
}

Outcome BeatPlayer::playBeats(BeatPainter& painter, bool carryPicture) {
  if (Outcome waited = waitForTheSound(); !waited.goesOn()) return waited;
  start_ = clock_();  // the music is heard from beat 0 on
  return play(painter, 0, start_, carryPicture ? Veil::overPicture : Veil::asUsual);
}

Outcome BeatPlayer::playOn(BeatPainter& painter) {
  const auto [beat, start] = beatAt(elapsedMillis(start_, clock_()));
  return play(painter, beat, start, Veil::fresh);
}

std::pair<size_t, int32_t> BeatPlayer::beatAt(int32_t position) const {
  int32_t into = 0;
  size_t k = 0;
  for (; k < schedule_.size(); ++k) {
    const int32_t length = lengthOf(schedule_[k]);
    if (position < into + length) break;
    into += length;
  }
  return {k, later(start_, into)};
}

Outcome BeatPlayer::play(BeatPainter& painter, size_t first, int32_t firstStart, Veil veil) {
  int32_t ended = firstStart;
  int32_t scheduled = ended;  // the first beat's start plus the lengths so far, for the log
  beatOverrun_ = 0;
  for (size_t i = first;; ++i) {
    const Move move = moves_ ? moves_() : Move::none;
    if (move == Move::quit) return Outcome::quit();
    if (move == Move::leave) break;
    if (move == Move::sought) {
      // The beat under the new place starts at once from its own start, with a new veil, so
      // that the picture is again that beat's at the song's position.
      std::tie(i, ended) = beatAt(elapsedMillis(start_, clock_()));
      scheduled = ended;
      beatOverrun_ = 0;
      veil = Veil::fresh;
    }
    if (update_ && update_(i, schedule_)) sectionMarks_ = marksSections();
    if (i >= schedule_.size()) break;
    const BeatRecord& beat = schedule_[i];
    // Each beat counts from where the one before should have ended, so lateness never adds up
    // and the picture stays with the music. The clock reading that ended the previous beat is
    // the one this beat is measured from: reading it again here would let every tick in
    // between push all later beats back for good.
    const int32_t beatStart = elapsedMillis(beatOverrun_, ended);
    logBeatStart(static_cast<int32_t>(i), beatStart, scheduled, clock_());
    if (veil == Veil::overPicture) {
      painter.nextVeilOverPicture();
    } else if (veil == Veil::fresh || startsVeil(i)) {
      painter.nextVeil();
    }
    veil = Veil::asUsual;
    markBeatStart();
    if (Outcome animated = painter.animateBeat(beat, beatStart); !animated.goesOn()) return animated;
    endBeatMark();
    ended = clock_();
    const int32_t length = lengthOf(beat);
    beatOverrun_ = elapsedMillis(length, elapsedMillis(beatStart, ended));
    scheduled = later(scheduled, length);
  }
  flushKeys();
  flushMouse();
  return Outcome::goOn();
}

bool BeatPlayer::drawFrameAt(Animator& animator, int32_t now) {
  while (current_ < schedule_.size()) {
    const BeatRecord& beat = schedule_[current_];
    if (!begun_) {
      if (startsVeil(current_)) animator.nextVeil();
      drawable_ = animator.beginBeat(beat, currentStart_);
      begun_ = true;
    }
    if (drawable_ && animator.drawFrame(now)) return true;
    currentStart_ = later(currentStart_, lengthOf(beat));
    ++current_;
    begun_ = false;
  }
  return false;
}
