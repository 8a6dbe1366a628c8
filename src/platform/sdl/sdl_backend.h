#pragma once
// The desktop backend: an SDL2 window presenting the canvas (frame_presenter.h), windowed or full
// screen, the keyboard and close requests, audio output and capture, and GTK dialogs.
#include <SDL.h>

#include <memory>

#include "platform/backend.h"
#include "platform/sdl/audio_capture.h"
#include "platform/sdl/audio_output.h"
#include "platform/sdl/frame_presenter.h"
#include "platform/sdl/idle_poll.h"
#include "platform/sdl/key_latency.h"

class MprisServer;

class SdlBackend : public Backend {
 public:
  SdlBackend();
  ~SdlBackend() override;
  bool start();  // false, after one line on stderr, when SDL's video cannot be had

  int32_t clock() override;
  void sleepUntil(int32_t target) override;
  void pumpEvents() override;
  bool openWindow(int width, int height, const std::string& caption) override;
  void present(const Canvas& canvas) override;
  void hidePointer() override;
  void setCaption(const std::string& caption) override;
  void setFullscreen(bool on) override;
  std::string requestFile(const std::string& title, const std::string& filter, bool save,
                          const std::string& initialPath) override;
  void notify(const std::string& caption, const std::string& text, bool serious) override;
  ChannelId startChannel(const SoundPtr& sound, bool paused) override;
  void resumeChannel(ChannelId channel) override;
  void pauseChannel(ChannelId channel) override;
  uint64_t seekChannel(ChannelId channel, double ms) override;
  void setOutputVolume(double volume) override;
  void stopChannel(ChannelId channel) override;
  bool channelFinished(ChannelId channel) override;
  ChannelHearing channelHearing(ChannelId channel) override;
  std::vector<std::string> captureDevices(std::string& error) override;
  bool startCapture(const std::string& device, CaptureSink sink, std::string& error) override;
  void stopCapture() override;
  bool captureServerAway() override { return capture_.away(); }
  MediaControls* mediaControls() override;

  // True while polls that find nothing wait for the next event (up to IdlePoll::waitMillis).
  bool pollsWait() const { return idlePoll_.waiting(); }

 private:
  void handle(const SDL_Event& event);
  void handleKey(const SDL_KeyboardEvent& key);
  void closeWindow();
  // Full screen as wished, where a window manager can give it (stays windowed otherwise).
  void applyFullscreen();
  // The pointer is hidden in full screen, and otherwise when the program asked for it.
  void showPointerAsWanted();

  SDL_Window* window_ = nullptr;
  std::unique_ptr<FramePresenter> presenter_;
  bool fullscreen_ = false;
  bool pointerHidden_ = false;
  bool toldNoFullscreen_ = false;
  int signalsTold_ = 0;  // termination signals already made close requests
  AudioOutput audio_;
  AudioCapture capture_;
  IdlePoll idlePoll_;
  KeyLatencyProbe keyLatency_;
  std::unique_ptr<MprisServer> media_;  // made when first asked for
};
