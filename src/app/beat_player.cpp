#include "app/beat_player.h"

#include <algorithm>

#include "animation/beat_animation.h"
#include "app/beat_script.h"
#include "app/beat_timing_log.h"
#include "images/veil_images.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "schedule/beat_schedule.h"

int32_t beatStart = 0;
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
  int32_t scheduled = 0;  // the first beat's start plus the durations so far
  for (int32_t i = 0; i < n; ++i) {
    // Each beat counts from where the one before should have ended, so lateness never adds up
    // and the picture stays with the music, which started right before beat 0.
    const int32_t entered = millisecs();
    beatStart = elapsedMillis(beatOverrun, entered);
    if (i == 0) scheduled = beatStart;
    logBeatStart(i, beatStart, scheduled, entered);
    const bool startsVeil = sectionMarks ? i == 0 || beatVariety[i] == sectionStartMark : i % 16 == 0;
    if (i == 0 && carryPicture) {
      veilIndex = veilIndex % 6 + 1;
    } else if (startsVeil) {
      nextVeil();
    }
    animate(beatVariety[i], static_cast<float>(beatDurations[i]), beatPaintings[i], beatBrushes[i]);
    beatOverrun = elapsedMillis(beatDurations[i], elapsedMillis(beatStart, millisecs()));
    scheduled = static_cast<int32_t>(static_cast<uint32_t>(scheduled) + static_cast<uint32_t>(beatDurations[i]));  // mod 2^32
  }
  flushKeys();
  flushMouse();
}

void playSchedule(const BeatSchedule& schedule, const BeatAnimator& animate, bool carryPicture) {
  setBeatArrays(schedule);
  playLoadedBeats(animate, carryPicture);
}

void playBeats() { playSchedule(loadBeatScript(defaultScriptPath), animateBeat); }
