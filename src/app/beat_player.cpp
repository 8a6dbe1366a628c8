#include "app/beat_player.h"

#include <algorithm>

#include "app/beat_timing_log.h"
#include "app/sync_mark.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/playback_clock.h"

BeatPlayer::BeatPlayer(BeatSchedule schedule, std::function<int32_t()> clock)
    : schedule_(std::move(schedule)), clock_(std::move(clock)) {}

BeatPlayer::BeatPlayer(BeatSchedule schedule) : BeatPlayer(std::move(schedule), playbackMillis) {}

void BeatPlayer::playBeats(BeatPainter& painter, bool carryPicture) {
  // A schedule made from the song's shape marks where its sections start; a hand-made one gets a
  // new veil every 16 beats.
  const auto marksSections = [&] {
    return std::any_of(schedule_.begin(), schedule_.end(),
                       [](const BeatRecord& beat) { return beat.fullVariety == sectionStartMark; });
  };
  bool sectionMarks = marksSections();
  int32_t ended = clock_();    // the music started right before beat 0
  int32_t scheduled = ended;  // the first beat's start plus the lengths so far, for the log
  for (size_t i = 0;; ++i) {
    if (update_ && update_(i, schedule_)) sectionMarks = marksSections();
    if (i >= schedule_.size()) break;
    const BeatRecord& beat = schedule_[i];
    // Each beat counts from where the one before should have ended, so lateness never adds up
    // and the picture stays with the music. The clock reading that ended the previous beat is
    // the one this beat is measured from: reading it again here would let every tick in
    // between push all later beats back for good.
    const int32_t beatStart = elapsedMillis(beatOverrun_, ended);
    logBeatStart(static_cast<int32_t>(i), beatStart, scheduled, clock_());
    const bool startsVeil = sectionMarks ? i == 0 || beat.fullVariety == sectionStartMark : i % 16 == 0;
    if (i == 0 && carryPicture) {
      painter.nextVeilOverPicture();
    } else if (startsVeil) {
      painter.nextVeil();
    }
    markBeatStart();
    painter.animateBeat(beat, beatStart);
    endBeatMark();
    ended = clock_();
    // A negative duration counts as none: it must not move the beats after it.
    const int32_t length = std::max(beat.duration, 0);
    beatOverrun_ = elapsedMillis(length, elapsedMillis(beatStart, ended));
    scheduled = static_cast<int32_t>(static_cast<uint32_t>(scheduled) + static_cast<uint32_t>(length));  // mod 2^32
  }
  flushKeys();
  flushMouse();
}
