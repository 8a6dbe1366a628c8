#include "animation/animator.h"

#include "animation/beat_animation.h"
#include "images/veil_images.h"
#include "platform/graphics.h"

void Animator::nextVeil() {
  clearScreen();
  nextVeilOverPicture();
}

void Animator::nextVeilOverPicture() { veilIndex = veilIndex % 6 + 1; }

void Animator::animateBeat(const BeatRecord& beat, int32_t start) {
  beatStart = start;
  ::animateBeat(beat.fullVariety, static_cast<float>(beat.duration), beat.painting, beat.brush);
}
