#include "app/program.h"

#include "animation/animator.h"
#include "animation/beat_animation.h"
#include "animation/frame_steps.h"
#include "animation/palette.h"
#include "app/beat_player.h"
#include "app/beat_script.h"
#include "app/song_playlist.h"
#include "images/brush_images.h"
#include "images/screen.h"
#include "images/veil_images.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/startup_log.h"
#include "platform/window.h"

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
  noteStartupMoment("done");
}

void playBeats(Animator& animator) {
  const int framesBefore = animationFramesShown();
  BeatPlayer(loadBeatScript(defaultScriptPath)).playBeats(animator);
  // Beats that drew nothing (none at all, or none with time or a painting to draw) would leave
  // the wait message up while the music plays: show the animation's empty first frame instead.
  if (animationFramesShown() == framesBefore) showEmptyFrame();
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
  Animator animator;
  playBeats(animator);
  idleLoop();
}
