#pragma once
// The current window's back buffer and frame pacing, shared by the drawing and window services.
#include "platform/canvas/canvas.h"

// The back buffer of the window opened last (a 640 x 640 one before any window is opened).
Canvas& currentCanvas();
