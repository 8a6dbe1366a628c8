#pragma once
// The program's entry: start-up, recording (unless playOnly), playback, then the idle loop.

// Everything start-up makes before recording or playback: the window, the images, the palette
// and the animation state.
void startUp();
// The window the animation is made for, in the drawing state it is made for.
void openPlaybackWindow();
class Animator;
// The bundled song: its beat script loaded and its music started, then its beats played.
void playBeats(Animator& animator);
// Waits on the frame timer until Escape is held or a close request comes.
void idleLoop();
void runProgram(bool playOnly);
