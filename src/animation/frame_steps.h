#pragma once
// The steps every frame of a beat takes around its brush copies.

// Ends the program when Escape is held or the window was asked to close.
void checkQuit();
// Darkens the picture so far with the current fade veil, leaving fading trails.
void beginFrame();
// The colour that glides along the palette over the beat; t within 0..1.
void frameColor(float t);
// The rim overlay on top, with the drawing state back at scale 1, rotation 0, white.
void drawRimOverlay();
// The rim overlay, then the frame is shown and the frame timer waited for.
void endFrame();
// How many frames the animation has shown so far.
int animationFramesShown();
// The first frame of an animation without beats: black with the rim overlay, shown at once.
void showEmptyFrame();
