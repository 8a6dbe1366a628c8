#pragma once
// The system's side of an SDL window, kept apart because the X11 headers it needs clash with the
// program's own names (Pixmap, ...).
#include <SDL_video.h>

#include <string>

// The X11 window id, 0 when the window is not an X11 one.
unsigned long x11WindowId(SDL_Window* window);
// Sets an X11 window's _NET_WM_NAME to the UTF-8 caption as it is: SDL converts captions through
// the C library's locale, which in the C locale turns every character beyond ASCII into '?'.
void setUtf8WindowName(SDL_Window* window, const std::string& caption);
// Whether the X server of an X11 window offers the named extension (false for other windows).
bool x11ServerOffers(SDL_Window* window, const char* extension);
// Whether a window manager runs that can show an X11 window full screen (true for other windows,
// whose systems always can). Without one, X leaves the window as it is while SDL would take it for
// the size of the screen.
bool fullscreenAvailable(SDL_Window* window);
