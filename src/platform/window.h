#pragma once
// The program's window and its frames.
#include <functional>
#include <string>
#include <vector>

#include "platform/outcome.h"

class Canvas;

// The caption of windows opened from now on and of message boxes (a window keeps the caption it
// was opened with). Empty until set.
void setAppTitle(std::string title);
const std::string& appTitle();

// Closes the window opened before, if any, and opens a new one with a black back buffer and
// the default drawing state (white, clear colour black, scale 1, rotation 0, maskBlend). When
// no window can be had, the program draws on as before, unseen, until it asks windowOpened.
void openWindow(int width, int height, bool windowed, int refreshRate, int flags);
// Go on when the last openWindow got its window; otherwise an error, status 1, whose line says so.
Outcome windowOpened();
// Shows the back buffer, paced to the refresh rate (16, 17, 17 ms); the back buffer keeps its picture.
void presentFrame();
// With on, the next frame presentFrame shows is all white instead of the back buffer, which keeps
// its picture: a mark that a recording of the screen can find. Off takes back a mark not yet shown.
void markNextFrame(bool on = true);
// Shows the back buffer at once, outside the pacing (for a display that follows key presses).
void presentFrameNow();
void hidePointer();
// Drawn over the frames as they are presented, on a copy of the back buffer: what it draws (a
// song's name, a note) is seen but leaves no trace in the picture. The frame is copied only while
// `shows` says there is something to draw; an overlay without `draw` draws nothing.
struct FrameOverlay {
  std::function<bool()> shows;
  std::function<void(Canvas& frame)> draw;
};
// Draws this overlay over the frames from now on; returns the one drawn before.
FrameOverlay setFrameOverlay(FrameOverlay overlay);
// The caption of the window open now (windows opened later take appTitle).
void setWindowCaption(const std::string& caption);
// Full screen (the picture scaled to fit, its aspect kept, black around it, no pointer) for the
// window open now and those opened later.
void setFullscreen(bool on);
