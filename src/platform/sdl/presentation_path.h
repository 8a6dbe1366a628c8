#pragma once
// Which way frames reach the window, by what the machine has. SDL's renderer draws through GL
// wherever there is one, also where that GL runs on the processor (Mesa's llvmpipe under Xvfb or
// on a machine without a GPU): there it costs far more processor time and about 55 MiB for the
// driver alone, against a plain copy into the window's shared-memory image. So the accelerated
// renderer is taken only where a GPU can serve the window, and the window surface otherwise.
//
// KALVORA_PRESENT=renderer or =surface chooses by hand (for measuring one against the other).
#include <SDL.h>

#include "platform/sdl/frame_presenter.h"

PresentationPath choosePresentationPath(SDL_Window* window);

// The rule behind the choice, apart from where its facts come from.
struct PresentationFacts {
  const char* askedFor = nullptr;          // KALVORA_PRESENT
  const char* renderDriver = nullptr;      // SDL_RENDER_DRIVER, a renderer asked for by name
  const char* softwareGl = nullptr;        // LIBGL_ALWAYS_SOFTWARE
  bool x11 = false;                        // the window is an X11 one (SDL has no GL-free path elsewhere)
  bool renderNode = false;                 // a GPU's render node in /dev/dri
  bool directRendering = false;            // the X server offers DRI3 or DRI2
  bool nvidiaGlx = false;                  // the X server offers NVIDIA's own GLX
};
PresentationPath choosePresentationPath(const PresentationFacts& facts);
