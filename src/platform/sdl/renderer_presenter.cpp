/*
 * Keeps the latest picture in a streaming texture and draws it through an SDL renderer. show
 * uploads the pixels and then draws by way of showAgain, which also works alone because the
 * texture outlives the call. The texture is remade only when the picture's size changes.
 */
#include "platform/sdl/renderer_presenter.h"

#include "platform/sdl/picture_fit.h"

std::unique_ptr<RendererPresenter> RendererPresenter::create(SDL_Window* window, Uint32 flags) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
  if (!renderer) return nullptr;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  return std::unique_ptr<RendererPresenter>(new RendererPresenter(window, renderer));
}

RendererPresenter::~RendererPresenter() {
  // The texture goes first: destroying the renderer frees its textures as well, and texture_ would
  // then dangle.
  if (texture_) SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
}

bool RendererPresenter::makeTexture(int width, int height) {
  if (texture_ && textureWidth_ == width && textureHeight_ == height) return true;
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  // After a failure the size is 0 x 0 and the next show tries again.
  textureWidth_ = texture_ ? width : 0;
  textureHeight_ = texture_ ? height : 0;
  // Scaled up in full screen: smooth rather than blocky. At the window's own size it makes no
  // difference, as every pixel centre meets a texel centre.
  if (texture_) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
  return texture_ != nullptr;
}

void RendererPresenter::show(const uint32_t* pixels, int width, int height) {
  if (!makeTexture(width, height)) return;
  // The pitch is in bytes: 640 pixels make 2560.
  SDL_UpdateTexture(texture_, nullptr, pixels, width * 4);
  showAgain();
}

void RendererPresenter::showAgain() {
  // Clearing paints the black borders, and the whole window while there is no texture.
  SDL_RenderClear(renderer_);
  if (texture_) {
    int windowWidth = 0, windowHeight = 0;
    SDL_GetRendererOutputSize(renderer_, &windowWidth, &windowHeight);
    PictureRect fit = fitPicture(textureWidth_, textureHeight_, windowWidth, windowHeight);
    SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  }
  SDL_RenderPresent(renderer_);
}
