#pragma once
// The described program: start-up, the bundled song's beats, then the idle loop.
#include "animation/animator.h"
#include "platform/clock.h"
#include "platform/outcome.h"

// The animator as start-up makes it, from the random generator as seeded: the veil to start
// with, the images (with the wait message in the window, or without) and the palette, then the
// colour to start with.
Animator makeAnimator(TimerPtr frameTimer, bool waitMessage, Animator::Clock clock, Animator::CanvasSource canvas);
// Everything start-up makes before recording or playback: the frame timer, the window, the
// images, the palette and the animation state, handed over as the animator.
Animator startUp();
// The window the animation is made for, in the drawing state it is made for.
void openPlaybackWindow();
// The bundled song: its beat script loaded and its music started, then its beats played.
Outcome playBeats(Animator& animator);
// Waits on the frame timer until Escape is held or a close request comes: quit.
Outcome idleLoop(const TimerPtr& frameTimer);
// Ends with quit (Escape or a close request), or with the loader's error.
Outcome runProgram();
