#include "platform/sdl/sdl_backend.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/canvas/utf8.h"
#include "platform/clock.h"
#include "platform/input_state.h"
#include "platform/program_name.h"
#include "platform/sdl/gtk_dialogs.h"
#include "platform/sdl/mpris_server.h"
#include "platform/sdl/native_window.h"
#include "platform/sdl/presentation_path.h"
#include "platform/sdl/termination_signals.h"
#include "platform/sdl/typed_text.h"
#include "platform/sdl/virtual_keys.h"

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() {
  media_.reset();
  capture_.stop();
  audio_.close();
  closeWindow();
  SDL_Quit();
}

namespace {
bool variableSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}
}  // namespace

bool SdlBackend::start() {
  // Frames are paced above, in software, on the millisecond clock: presenting never waits for
  // the display.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  AudioCapture::includeMonitors();
  // Without a display SDL would fall back to drawing off screen, and the program would run
  // unseen: that is no window. (A driver chosen on purpose with SDL_VIDEODRIVER is respected.)
  bool driverChosen = variableSet("SDL_VIDEODRIVER");
  if (!driverChosen && !variableSet("DISPLAY") && !variableSet("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "%s: no display to open a window on (DISPLAY is not set)\n", programName());
    return false;
  }
  // An X display alone is asked for as such; trying Wayland as well would only add the Wayland
  // library's own complaint when the X display cannot be reached.
  if (!driverChosen && !variableSet("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "%s: no display to open a window on (%s)\n", programName(), SDL_GetError());
    SDL_Quit();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driverChosen && driver != nullptr &&
      (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
    std::fprintf(stderr, "%s: no display to open a window on (the display cannot be reached)\n", programName());
    SDL_Quit();
    return false;
  }
  installTerminationHandlers();
  SDL_StartTextInput();
  return true;
}

int32_t SdlBackend::clock() {
  uint32_t now = SDL_GetTicks();
  idlePoll_.activity();
  keyLatency_.clockRead(now);
  return static_cast<int32_t>(now);
}

void SdlBackend::sleepUntil(int32_t target) {
  idlePoll_.activity();
  for (;;) {
    pumpEvents();
    int32_t left = elapsedMillis(clock(), target);
    if (left <= 0) return;
    // Wakes for the first event or when the time is up, whichever comes first.
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, left) == 1) handle(event);
  }
}

void SdlBackend::pumpEvents() {
  // Each signal is one close request, as SDL's quit event was.
  const int signals = terminationSignalCount();
  if (signals != signalsTold_) {
    signalsTold_ = signals;
    inputState().requestClose();
  }
  if (media_) media_->dispatch();
  SDL_Event event;
  bool any = false;
  while (SDL_PollEvent(&event)) {
    handle(event);
    any = true;
  }
  if (any) {
    idlePoll_.activity();
  } else if (idlePoll_.foundNothing() && SDL_WaitEventTimeout(&event, IdlePoll::waitMillis) == 1) {
    // Polling without pause: waiting here instead of spinning wakes at once on the next event.
    handle(event);
    while (SDL_PollEvent(&event)) handle(event);
    idlePoll_.activity();
  }
}

void SdlBackend::handle(const SDL_Event& event) {
  InputState& input = inputState();
  switch (event.type) {
    case SDL_QUIT:
      input.requestClose();
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) input.requestClose();
      // Covered and uncovered, or a new size (full screen on or off): the kept frame again.
      if (presenter_ && (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                         event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        presenter_->showAgain();
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT && event.button.clicks == 2) setFullscreen(!fullscreen_);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      handleKey(event.key);
      break;
    case SDL_DROPFILE:
      if (event.drop.file != nullptr) {
        input.dropFile(event.drop.file);
        SDL_free(event.drop.file);
      }
      break;
    case SDL_TEXTINPUT:
      // Printable characters, also those typed with Alt held, arrive here once per press and
      // once per auto-repeat; Enter, Backspace and Escape come from the key events instead.
      for (int unit : utf16Units(event.text.text)) {
        input.typeChar(unit);
        keyLatency_.charQueued(unit, event.text.timestamp);
      }
      break;
    default:
      break;
  }
}

void SdlBackend::handleKey(const SDL_KeyboardEvent& key) {
  InputState& input = inputState();
  int vk = virtualKeyFor(key.keysym.scancode);
  if (key.type == SDL_KEYDOWN) {
    if (key.keysym.scancode == SDL_SCANCODE_F11 && key.repeat == 0) setFullscreen(!fullscreen_);
    // An auto-repeat is not a new press: a key forgotten by flushKeys stays up until pressed again.
    if (key.repeat == 0 && vk != 0) {
      input.pressKey(vk);
      if (int generic = genericModifierFor(vk)) input.pressKey(generic);
    } else if (vk != 0) {
      input.repeatKey(vk);
    }
    if (int ch = keyEventChar(key.keysym.scancode)) {
      input.typeChar(ch);
      keyLatency_.charQueued(ch, key.timestamp);
    }
    return;
  }
  if (vk == 0) return;
  input.releaseKey(vk);
  if (int generic = genericModifierFor(vk)) {
    int other = vk % 2 == 0 ? vk + 1 : vk - 1;  // left and right codes are neighbours
    if (!input.isDown(other)) input.releaseKey(generic);
  }
}

void SdlBackend::closeWindow() {
  presenter_.reset();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

bool SdlBackend::openWindow(int width, int height, const std::string& caption) {
  closeWindow();
  // Made hidden and shown once it is black, so that it never shows anything else first. Its own
  // size stays width x height; full screen only shows it larger.
  window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                             height, SDL_WINDOW_HIDDEN);
  if (!window_) return false;
  setUtf8WindowName(window_, caption);
  if (fullscreen_) applyFullscreen();  // takes effect when the window is shown
  presenter_ = makeFramePresenter(window_, choosePresentationPath(window_));
  if (!presenter_) {
    closeWindow();
    return false;
  }
  // The window's first picture goes through the same path as every later frame: setting up that
  // path (a GL renderer compiles its shaders here) is then done before the program draws, and the
  // first real frame is shown without that delay.
  const std::vector<uint32_t> black(static_cast<size_t>(width) * height, 0xFF000000u);
  presenter_->show(black.data(), width, height);
  SDL_ShowWindow(window_);
  presenter_->showAgain();
  return true;
}

void SdlBackend::present(const Canvas& canvas) {
  idlePoll_.activity();
  if (presenter_) presenter_->show(canvas.pixels(), canvas.width(), canvas.height());
}

void SdlBackend::setCaption(const std::string& caption) {
  if (window_ == nullptr) return;
  // SDL converts a caption through the C library's locale and, where that cannot hold it (any
  // character beyond ASCII in the C locale), leaks the conversion and leaves the name unset. It
  // is handed the ASCII form for the old WM_NAME; the window's name as window managers show it,
  // _NET_WM_NAME, is set as UTF-8 here.
  SDL_SetWindowTitle(window_, inWindowFont(caption).c_str());
  setUtf8WindowName(window_, caption);
}

void SdlBackend::hidePointer() {
  pointerHidden_ = true;
  showPointerAsWanted();
}

// On the display the window is on, at that display's size; F11 and a double click toggle it.
void SdlBackend::setFullscreen(bool on) {
  fullscreen_ = on;
  applyFullscreen();
}

void SdlBackend::applyFullscreen() {
  if (window_ == nullptr) return;
  if (fullscreen_ && !fullscreenAvailable(window_)) {
    if (!toldNoFullscreen_) {
      std::fputs("kalvora: full screen needs a window manager; the window stays as it is\n", stderr);
      toldNoFullscreen_ = true;
    }
    fullscreen_ = false;
  }
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  showPointerAsWanted();
}

void SdlBackend::showPointerAsWanted() { SDL_ShowCursor(fullscreen_ || pointerHidden_ ? SDL_DISABLE : SDL_ENABLE); }

std::string SdlBackend::requestFile(const std::string& title, const std::string& filter, bool save,
                                    const std::string& initialPath) {
  std::string chosen = gtkRequestFile(title, filter, save, initialPath, x11WindowId(window_));
  if (gtkTerminationRequested()) {
    inputState().requestClose();
    return "";
  }
  return chosen;
}

void SdlBackend::notify(const std::string& caption, const std::string& text, bool serious) {
  gtkNotify(caption, text, serious, x11WindowId(window_));
  if (gtkTerminationRequested()) inputState().requestClose();
}

ChannelId SdlBackend::startChannel(const SoundPtr& sound, bool paused) { return audio_.start(sound, paused); }

void SdlBackend::resumeChannel(ChannelId channel) { audio_.resume(channel); }
void SdlBackend::pauseChannel(ChannelId channel) { audio_.pause(channel); }
uint64_t SdlBackend::seekChannel(ChannelId channel, double ms) { return audio_.seek(channel, ms); }
void SdlBackend::setOutputVolume(double volume) { audio_.setVolume(volume); }
void SdlBackend::stopChannel(ChannelId channel) { audio_.stop(channel); }
bool SdlBackend::channelFinished(ChannelId channel) { return audio_.finished(channel); }

ChannelHearing SdlBackend::channelHearing(ChannelId channel) {
  const AudioMixer::Hearing h = audio_.hearing(channel);
  return {h.ms, h.over, h.seek};
}

MediaControls* SdlBackend::mediaControls() {
  if (!media_) media_ = std::make_unique<MprisServer>();
  return media_.get();
}

std::vector<std::string> SdlBackend::captureDevices(std::string& error) { return capture_.devices(error); }

bool SdlBackend::startCapture(const std::string& device, CaptureSink sink, std::string& error) {
  return capture_.start(device, std::move(sink), error);
}

void SdlBackend::stopCapture() { capture_.stop(); }


