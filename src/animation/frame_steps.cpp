/*
 * Does the work around a frame's brush copies: quit check, veil over the last picture, gliding
 * colour, then rim overlay and presentation. The veil sets only its colour, so it relies on the
 * scale and rotation that the previous frame's overlay left behind. endFrame and showEmptyFrame
 * share one frame count.
 */
#include "animation/frame_steps.h"

#include <cmath>

#include "animation/beat_animation.h"
#include "animation/copy_drawing.h"
#include "animation/palette.h"
#include "images/screen.h"
#include "images/veil_images.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/window.h"

void checkQuit() {
  if (keyDown(vkEscape)) endProgram();
  if (closeRequested()) endProgram();
}

void beginFrame() {
  setColor(0, 0, 0);
  // veilIndex is 1..6 whenever the player sets it; an index outside the veils draws none.
  if (veilIndex >= 0 && veilIndex < static_cast<int32_t>(veilImages.size())) {
    drawImage(veilImages[veilIndex], screenCenter, screenCenter);
  }
}

void frameColor(float t) {
  // The added 192 keeps a downward glide positive: start 10, change -30, t 0.5 gives row 187.
  const int row = static_cast<int>(
      std::fmod(static_cast<double>(hueState[0]) + static_cast<double>(t) * hueState[1] + 192.0, 192.0));
  // Nothing wraps here, so the glide must stay within columns 0..62.
  const int column = static_cast<int>(static_cast<float>(shadeState[0]) + t * static_cast<float>(shadeState[1]));
  setCopyColor(paletteRed[row][column], paletteGreen[row][column], paletteBlue[row][column]);
}

void drawRimOverlay() {
  setScale(1, 1);
  setRotation(0);
  setColor(255, 255, 255);
  drawImage(veilImages[0], screenCenter, screenCenter);
}

namespace {
int framesShown = 0;
}

void endFrame() {
  drawRimOverlay();
  presentFrame();
  ++framesShown;
  waitTimer(frameTimer);
}

int animationFramesShown() { return framesShown; }

void showEmptyFrame() {
  clearScreen();
  drawRimOverlay();
  presentFrame();
  ++framesShown;
}
