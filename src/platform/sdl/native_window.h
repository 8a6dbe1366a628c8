#pragma once
// The system's id of an SDL window, kept apart because the X11 headers it needs clash with the
// program's own names (Pixmap, ...).
#include <SDL_video.h>

// The X11 window id, 0 when the window is not an X11 one.
unsigned long x11WindowId(SDL_Window* window);
