#include "platform/sdl/surface_presenter.h"

#include "platform/sdl/picture_fit.h"

std::unique_ptr<SurfacePresenter> SurfacePresenter::create(SDL_Window* window) {
  // Without this SDL would put the window surface on a GL texture itself when it can.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_GetWindowSurface(window) == nullptr) return nullptr;
  return std::unique_ptr<SurfacePresenter>(new SurfacePresenter(window));
}

SurfacePresenter::~SurfacePresenter() {
  if (kept_) SDL_FreeSurface(kept_);
}

void SurfacePresenter::show(const uint32_t* pixels, int width, int height) {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) return;
  Uint32 format = target->format->format;
  if (!kept_ || kept_->w != width || kept_->h != height || kept_->format->format != format) {
    if (kept_) SDL_FreeSurface(kept_);
    kept_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    if (!kept_) return;
  }
  // The picture's 0xAARRGGBB words read as the window's XRGB format where that is the layout
  // (an X display of depth 24): a plain copy. Any other layout is converted by SDL.
  Uint32 pictureFormat = format == SDL_PIXELFORMAT_RGB888 ? format : Uint32{SDL_PIXELFORMAT_ARGB8888};
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), width, height,
                                                            32, width * 4, pictureFormat);
  if (!picture) return;
  SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
  SDL_BlitSurface(picture, nullptr, kept_, nullptr);
  SDL_FreeSurface(picture);
  draw(false);
}

void SurfacePresenter::showAgain() { draw(true); }

void SurfacePresenter::draw(bool whole) {
  SDL_Surface* target = SDL_GetWindowSurface(window_);
  if (!target) return;
  if (target != drawnInto_ || target->w != drawnWidth_ || target->h != drawnHeight_) whole = true;
  drawnInto_ = target;
  drawnWidth_ = target->w;
  drawnHeight_ = target->h;
  if (whole) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
  if (!kept_) {
    SDL_UpdateWindowSurface(window_);
    return;
  }
  PictureRect fit = fitPicture(kept_->w, kept_->h, target->w, target->h);
  SDL_Rect rect{fit.x, fit.y, fit.width, fit.height};
  SDL_SetSurfaceBlendMode(kept_, SDL_BLENDMODE_NONE);
  if (fit.width == kept_->w && fit.height == kept_->h) {
    SDL_BlitSurface(kept_, nullptr, target, &rect);
  } else {
    // Smooth scaling needs 32-bit pixels on both sides; other displays get SDL's plain stretch.
    SDL_Rect stretched = rect;
    if (SDL_SoftStretchLinear(kept_, nullptr, target, &stretched) != 0) SDL_BlitScaled(kept_, nullptr, target, &stretched);
  }
  if (whole) {
    SDL_UpdateWindowSurface(window_);
  } else {
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
  }
}
