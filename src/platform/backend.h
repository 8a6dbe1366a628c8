#pragma once
// The edges of the world, behind one small interface: the clock and sleeping, showing a frame,
// input events, dialogs and message boxes, sound output and capture. Two
// implementations: sdl/ (the desktop) and headless/ (tests and tools). Everything above it
// (drawing, pacing, the key state and character queue, files, decoding) is written once in
// platform/.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/capture.h"
#include "platform/sound.h"

class Canvas;
class MediaControls;

class Backend {
 public:
  virtual ~Backend() = default;

  // The millisecond clock.
  virtual int32_t clock() = 0;
  // Sleeps until clock() has reached target (modulo 2^32), keeping events flowing.
  virtual void sleepUntil(int32_t target) = 0;
  // Delivers pending window events to inputState().
  virtual void pumpEvents() = 0;

  // Opens (or replaces) the window; false when no window can be had.
  virtual bool openWindow(int width, int height, const std::string& caption) = 0;
  virtual void present(const Canvas& canvas) = 0;
  virtual void hidePointer() = 0;
  // The caption of the window open now (UTF-8).
  virtual void setCaption(const std::string& caption) = 0;
  // Full screen for the window open now and those opened later; a backend without a screen
  // ignores it.
  virtual void setFullscreen(bool /*on*/) {}

  virtual std::string requestFile(const std::string& title, const std::string& filter, bool save,
                                  const std::string& initialPath) = 0;
  virtual void notify(const std::string& caption, const std::string& text, bool serious) = 0;

  // Starts the sound on a new channel, paused or playing.
  virtual ChannelId startChannel(const SoundPtr& sound, bool paused) = 0;
  virtual void resumeChannel(ChannelId channel) = 0;
  // Holds a playing channel where it is; resumeChannel goes on from there.
  virtual void pauseChannel(ChannelId channel) = 0;
  // The channel plays from `ms` into its sound on (clamped to its length). Returns the seek's
  // number (ChannelHearing::seek names it once its sound is heard); 0 when the channel is over
  // or does not exist.
  virtual uint64_t seekChannel(ChannelId channel, double ms) = 0;
  // The gain of everything played, 0 (silent) to 1 (as recorded).
  virtual void setOutputVolume(double volume) = 0;
  virtual void stopChannel(ChannelId channel) = 0;
  // True once the channel has played to its end or was stopped.
  virtual bool channelFinished(ChannelId channel) = 0;
  // What of the channel has been heard by now (sound.h).
  virtual ChannelHearing channelHearing(ChannelId channel) = 0;

  // Sound capture (capture.h). A backend without it has no capture devices.
  virtual std::vector<std::string> captureDevices(std::string& error) {
    error = "sound capture is not available";
    return {};
  }
  virtual bool startCapture(const std::string& /*device*/, CaptureSink /*sink*/, std::string& error) {
    error = "sound capture is not available";
    return false;
  }
  virtual void stopCapture() {}
  virtual bool captureServerAway() { return false; }

  // The desktop's media controls (media_controls.h); null for a backend without them.
  virtual MediaControls* mediaControls() { return nullptr; }
};

// The backend the platform services use; set once by the program's entry or by a test.
void setBackend(Backend* backend);
Backend& backend();
