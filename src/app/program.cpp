#include "app/program.h"

#include "animation/beat_animation.h"
#include "animation/palette.h"
#include "app/beat_player.h"
#include "app/song_playlist.h"
#include "images/brush_images.h"
#include "images/screen.h"
#include "images/veil_images.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/startup_log.h"
#include "platform/window.h"
#include "recorder/beat_recorder.h"

void openPlaybackWindow() {
  openWindow(screenSize, screenSize, true, 60, 0);
  setBlend(alphaBlend);
  hidePointer();
}

void startUp() {
  seedRandom(millisecs());
  frameTimer = createTimer(60.0f);
  screenCenter = static_cast<float>(screenSize) * 0.5f;
  appTitle = "Kalvora";
  openPlaybackWindow();
  setAutoMidHandle(true);
  veilImages = {};
  veilIndex = randInt(1, 6);
  makeVeilImages(8);
  brushImages = {};
  makeBrushImages();
  buildPalette();
  initAnimationState();
  recordedBeats.clear();
  noteStartupMoment("done");
}

void idleLoop() {
  for (;;) {
    waitTimer(frameTimer);
    if (keyDown(vkEscape)) return;
    if (closeRequested()) return;
  }
}

void runProgram(bool playOnly) {
  // The recorder plays the song just recorded, not the bundled one.
  if (!playOnly) return recordAndPlay("");
  startUp();
  playBeats();
  idleLoop();
}
