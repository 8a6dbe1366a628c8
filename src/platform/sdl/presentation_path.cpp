/*
 * Decides how frames reach the window and builds the presenter for it. The overload taking a
 * window gathers the facts and passes them to the one that decides from those facts alone.
 * Building comes separately and may end on the other path.
 */
#include "platform/sdl/presentation_path.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/sdl/native_window.h"
#include "platform/sdl/renderer_presenter.h"
#include "platform/sdl/surface_presenter.h"

namespace {
bool set(const char* value) { return value != nullptr && *value != '\0'; }

bool switchedOn(const char* value) {
  if (!set(value)) return false;
  std::string_view v(value);
  return v != "0" && v != "false";
}

// With the error code, a missing or unreadable /dev/dri gives an empty loop and false instead of
// an exception.
bool gpuRenderNodeExists() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}
}  // namespace

// The first rule that matches wins. An askedFor value other than the two names is ignored and the
// later rules decide.
PresentationPath choosePresentationPath(const PresentationFacts& facts) {
  if (set(facts.askedFor)) {
    std::string_view asked(facts.askedFor);
    if (asked == "renderer") return PresentationPath::renderer;
    if (asked == "surface") return PresentationPath::surface;
  }
  if (set(facts.renderDriver) && std::string_view(facts.renderDriver) != "software") {
    return PresentationPath::renderer;
  }
  if (!facts.x11) return PresentationPath::renderer;
  if (switchedOn(facts.softwareGl)) return PresentationPath::surface;
  // A render node alone is not enough: the X server must offer direct rendering too, or the GPU
  // does not serve this window.
  bool gpu = (facts.renderNode && facts.directRendering) || facts.nvidiaGlx;
  return gpu ? PresentationPath::renderer : PresentationPath::surface;
}

PresentationPath choosePresentationPath(SDL_Window* window) {
  PresentationFacts facts;
  facts.askedFor = std::getenv("KALVORA_PRESENT");
  facts.renderDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  facts.softwareGl = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  facts.x11 = x11WindowId(window) != 0;
  // The rule returns before reading these three for other windows, so they stay false there.
  if (facts.x11) {
    facts.renderNode = gpuRenderNodeExists();
    facts.directRendering = x11ServerOffers(window, "DRI3") || x11ServerOffers(window, "DRI2");
    facts.nvidiaGlx = x11ServerOffers(window, "NV-GLX");
  }
  return choosePresentationPath(facts);
}

std::unique_ptr<FramePresenter> makeFramePresenter(SDL_Window* window, PresentationPath path) {
  std::unique_ptr<FramePresenter> presenter;
  if (path == PresentationPath::surface) presenter = SurfacePresenter::create(window);
  if (!presenter) presenter = RendererPresenter::create(window, 0);
  if (!presenter) presenter = SurfacePresenter::create(window);
  return presenter;
}
