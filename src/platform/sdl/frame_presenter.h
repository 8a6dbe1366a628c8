#pragma once
// How frames reach the window. Two ways, chosen by what the machine has (presentation_path.h):
// SDL's accelerated renderer where there is a GPU, or straight into the window's own pixels
// without GL (shared-memory images under X11) where the renderer would run on a software GL.
// Either way the frame shown last is kept, to show it again when the window was covered or
// changed its size, and the picture is scaled to fit the window with its aspect kept, black around
// it (full screen); at the window's own size it is copied pixel for pixel.
#include <SDL.h>

#include <cstdint>
#include <memory>

class FramePresenter {
 public:
  virtual ~FramePresenter() = default;
  // Shows a width x height picture of 0xAARRGGBB pixels (the alpha is not shown) and keeps it.
  virtual void show(const uint32_t* pixels, int width, int height) = 0;
  // Redraws the whole window from the kept picture.
  virtual void showAgain() = 0;
};

enum class PresentationPath { renderer, surface };

// A presenter for the window along that path, or along the other one when that path cannot be had
// there; nullptr when neither can.
std::unique_ptr<FramePresenter> makeFramePresenter(SDL_Window* window, PresentationPath path);
