#pragma once
// Presenting through an SDL renderer: a streaming texture, drawn into the fitted rectangle.
#include "platform/sdl/frame_presenter.h"

class RendererPresenter : public FramePresenter {
 public:
  // nullptr when the window has no renderer of that kind (flags as for SDL_CreateRenderer).
  static std::unique_ptr<RendererPresenter> create(SDL_Window* window, Uint32 flags);
  ~RendererPresenter() override;

  void show(const uint32_t* pixels, int width, int height) override;
  void showAgain() override;

 private:
  RendererPresenter(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
  // Made anew only when the picture's size changes.
  bool makeTexture(int width, int height);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0, textureHeight_ = 0;
};
