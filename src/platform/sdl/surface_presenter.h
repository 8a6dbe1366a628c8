#pragma once
// Presenting without GL: the picture is copied (or, in full screen, scaled) into the window's own
// surface, which SDL hands to the X server as a shared-memory image. Nothing of a GL driver is
// loaded, which on a machine without a GPU saves its memory and the cost of a software GL.
#include "platform/sdl/frame_presenter.h"

class SurfacePresenter : public FramePresenter {
 public:
  // nullptr when the window has no surface of its own.
  static std::unique_ptr<SurfacePresenter> create(SDL_Window* window);
  ~SurfacePresenter() override;

  void show(const uint32_t* pixels, int width, int height) override;
  void showAgain() override;

 private:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}
  // Draws the kept picture into the window's surface; the whole window when whole is set (or the
  // surface is new), otherwise only the picture's rectangle.
  void draw(bool whole);

  SDL_Window* window_;
  // The frame shown last, in the window surface's own pixel format, so drawing it is a plain copy.
  SDL_Surface* kept_ = nullptr;
  // The window surface drawn into last, to notice when SDL has made a new one (after a resize).
  SDL_Surface* drawnInto_ = nullptr;
  int drawnWidth_ = 0, drawnHeight_ = 0;
};
