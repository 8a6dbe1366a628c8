#include "platform/sdl/sdl_backend.h"

#include <cstdio>
#include <cstdlib>

#include "platform/canvas/canvas.h"
#include "platform/clock.h"
#include "platform/input_state.h"

SdlBackend::SdlBackend() = default;
SdlBackend::~SdlBackend() = default;

bool SdlBackend::start() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "kalvora: no display: %s\n", SDL_GetError());
    return false;
  }
  return true;
}

int32_t SdlBackend::clock() { return static_cast<int32_t>(SDL_GetTicks()); }

void SdlBackend::sleepUntil(int32_t target) {
  for (;;) {
    pumpEvents();
    int32_t left = elapsedMillis(clock(), target);
    if (left <= 0) return;
    SDL_Delay(left > 2 ? 1 : 0);
  }
}

void SdlBackend::pumpEvents() {
  SDL_Event e;
  InputState& input = inputState();
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) input.requestClose();
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
      input.pressKey(27);
      input.typeChar(27);
    }
    if (e.type == SDL_KEYUP && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) input.releaseKey(27);
  }
}

bool SdlBackend::openWindow(int width, int height, const std::string& caption) {
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_SHOWN);
  if (!window_) return false;
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) return false;
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               width, height);
  if (!texture_) return false;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderPresent(renderer_);
  return true;
}

void SdlBackend::present(const Canvas& canvas) {
  SDL_UpdateTexture(texture_, nullptr, canvas.pixels(), canvas.width() * 4);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

void SdlBackend::hidePointer() { SDL_ShowCursor(SDL_DISABLE); }

std::string SdlBackend::requestFile(const std::string&, const std::string&, bool, const std::string&) {
  return "";
}

void SdlBackend::notify(const std::string& caption, const std::string& text, bool) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), window_);
}

ChannelId SdlBackend::startChannel(const SoundPtr&, bool) { return 0; }
void SdlBackend::resumeChannel(ChannelId) {}

void SdlBackend::endProgram(int status) {
  SDL_Quit();
  std::_Exit(status & 0xFF);
}
