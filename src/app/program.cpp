#include "app/program.h"

#include "animation/animator.h"
#include "app/beat_player.h"
#include "app/beat_script.h"
#include "app/controlled_play.h"
#include "app/player_controls.h"
#include "images/screen.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/playback_clock.h"
#include "platform/startup_log.h"
#include "platform/window.h"
#include "platform/window_state.h"

void openPlaybackWindow() {
  openWindow(screenSize, screenSize, true, 60, 0);
  setBlend(alphaBlend);
  hidePointer();
}

Animator makeAnimator(TimerPtr frameTimer, bool waitMessage, Animator::Clock clock, Animator::CanvasSource canvas) {
  const int32_t veilIndex = randInt(1, 6);
  // The images are drawn on a canvas of their own, in the drawing state of the window they are
  // made for; the window shows only the wait message meanwhile.
  Canvas pictures(screenSize, screenSize);
  pictures.setBlend(alphaBlend);
  auto looks = std::make_shared<AnimationLooks>();
  looks->veils = makeVeilImages(pictures, 8, waitMessage);
  looks->brushes = makeBrushImages(pictures);
  looks->palette = buildPalette();
  return Animator(std::move(looks), veilIndex, std::move(frameTimer), std::move(clock), std::move(canvas));
}

Animator startUp() {
  seedRandom(millisecs());
  TimerPtr frameTimer = createTimer(60.0f);
  setAppTitle("Kalvora");
  openPlaybackWindow();
  setAutoMidHandle(true);
  Animator animator = makeAnimator(std::move(frameTimer), true, playbackMillis, currentCanvas);
  clearScreen();
  noteStartupMoment("done");
  return animator;
}

Outcome playBeats(Animator& animator) {
  LoadedScript loaded = loadScriptAndMusic(defaultScriptPath);
  if (!loaded.outcome.goesOn()) return loaded.outcome;
  const int framesBefore = animator.framesShown();
  if (Outcome played = BeatPlayer(std::move(loaded.schedule)).playBeats(animator); !played.goesOn()) return played;
  // Beats that drew nothing (none at all, or none with time or a painting to draw) would leave
  // the wait message up while the music plays: show the animation's empty first frame instead.
  if (animator.framesShown() == framesBefore) animator.showEmptyFrame();
  return Outcome::goOn();
}

Outcome idleLoop(const TimerPtr& frameTimer) {
  for (;;) {
    waitTimer(frameTimer);
    if (stopRequested()) return Outcome::quit();
  }
}

Outcome runProgram() {
  Animator animator = startUp();
  if (Outcome window = windowOpened(); !window.goesOn()) return window;
  // The player's keys work on the bundled song too; the described program reads none of them,
  // so without them it runs exactly as before.
  PlayerControls controls(animator.frameTimer(), false);
  const ControlsOnFrames onFrames(animator, controls);
  LoadedScript loaded = loadScriptAndMusic(defaultScriptPath);
  if (!loaded.outcome.goesOn()) return loaded.outcome;
  controls.startSong(loaded.channel, loaded.sound);
  BeatPlayer player(std::move(loaded.schedule));
  player.setMoves(movesOf(controls));
  const int framesBefore = animator.framesShown();
  if (Outcome played = player.playBeats(animator); !played.goesOn()) return played;
  if (animator.framesShown() == framesBefore) animator.showEmptyFrame();
  // The idle loop, where a seek back into the beats plays them on from there.
  for (;;) {
    waitTimer(animator.frameTimer());
    if (stopRequested()) return Outcome::quit();
    if (!controls.poll() && controls.leaving() == PlayerControls::Leave::quit) return Outcome::quit();
    if (controls.takeSeek()) {
      if (Outcome played = player.playOn(animator); !played.goesOn()) return played;
    }
  }
}
