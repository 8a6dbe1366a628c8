#include "app/beat_player.h"

#include <algorithm>

#include "animation/beat_animation.h"
#include "animation/frame_steps.h"
#include "app/beat_script.h"
#include "app/beat_timing_log.h"
#include "app/sync_mark.h"
#include "images/veil_images.h"
#include "platform/clock.h"
#include "platform/playback_clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "schedule/beat_schedule.h"

int32_t beatOverrun = 0;

void nextVeil() {
  clearScreen();
  veilIndex = veilIndex % 6 + 1;
}

void playLoadedBeats(const BeatAnimator& animate, bool carryPicture) {
  const int32_t n = beatCount;
  // A schedule made from the song's shape marks where its sections start; a hand-made one gets a
  // new veil every 16 beats.
  const bool sectionMarks =
      std::find(beatVariety.begin(), beatVariety.end(), sectionStartMark) != beatVariety.end();
  int32_t ended = playbackMillis();  // the music started right before beat 0
  int32_t scheduled = ended;    // the first beat's start plus the lengths so far, for the log
  for (int32_t i = 0; i < n; ++i) {
    // Each beat counts from where the one before should have ended, so lateness never adds up
    // and the picture stays with the music. The clock reading that ended the previous beat is
    // the one this beat is measured from: reading it again here would let every tick in
    // between push all later beats back for good.
    beatStart = elapsedMillis(beatOverrun, ended);
    logBeatStart(i, beatStart, scheduled, playbackMillis());
    const bool startsVeil = sectionMarks ? i == 0 || beatVariety[i] == sectionStartMark : i % 16 == 0;
    if (i == 0 && carryPicture) {
      veilIndex = veilIndex % 6 + 1;
    } else if (startsVeil) {
      nextVeil();
    }
    markBeatStart();
    animate(beatVariety[i], static_cast<float>(beatDurations[i]), beatPaintings[i], beatBrushes[i]);
    endBeatMark();
    ended = playbackMillis();
    // A negative duration counts as none: it must not move the beats after it.
    const int32_t length = beatDurations[i] > 0 ? beatDurations[i] : 0;
    beatOverrun = elapsedMillis(length, elapsedMillis(beatStart, ended));
    scheduled = static_cast<int32_t>(static_cast<uint32_t>(scheduled) + static_cast<uint32_t>(length));  // mod 2^32
  }
  flushKeys();
  flushMouse();
}

void playSchedule(const BeatSchedule& schedule, const BeatAnimator& animate, bool carryPicture) {
  setBeatArrays(schedule);
  playLoadedBeats(animate, carryPicture);
}

void playBeats() {
  const int framesBefore = animationFramesShown();
  playSchedule(loadBeatScript(defaultScriptPath), animateBeat);
  // Beats that drew nothing (none at all, or none with time or a painting to draw) would leave
  // the wait message up while the music plays: show the animation's empty first frame instead.
  if (animationFramesShown() == framesBefore) showEmptyFrame();
}
