// One beat: its set-up, then frames until its time is over. Everything a frame shows follows the
// beat's progress t, so a beat stretches to any length and a slow frame only makes the next one
// jump further.
#include "animation/beat_animation.h"

#include "animation/animation_state.h"
#include "animation/frame_steps.h"
#include "animation/painting_kinds.h"
#include "images/brush_images.h"
#include "platform/clock.h"
#include "platform/playback_clock.h"

int32_t beatStart = 0;
std::function<void(float t)> beatFrameWatcher;

void animateBeat(uint8_t fullVariety, float duration, uint8_t paintingIndex, uint8_t brushIndex) {
  chooseBeatLook(fullVariety, paintingIndex, brushIndex);
  chooseBeatShade();
  const int32_t start = beatStart;
  // Only a hand-made beat script holds such beats; they pass without a frame.
  if (paintingIndex >= paintingKindCount || !(duration > 0)) return;
  setUpPainting(paintingIndex, duration, start);
  // A brush index that names no brush paints the veil and the rim only.
  const ImagePtr brush = brushIndex < brushImages.size() ? brushImages[brushIndex] : nullptr;

  for (;;) {
    checkQuit();
    float t = static_cast<float>(elapsedMillis(start, playbackMillis())) / duration;
    if (t > 1) return;
    if (beatFrameWatcher) beatFrameWatcher(t);
    // A beat whose start lies ahead (after a beat that drew nothing) holds its first look until
    // then, which keeps every palette row and column, and every square root, in range.
    if (t < 0) t = 0;
    beginFrame();
    if (paintingIndex != flashesPainting) frameColor(t);
    paintCopies(paintingIndex, brush, t);
    endFrame();
  }
}
