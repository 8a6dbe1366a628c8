#pragma once
// Capture through SDL: one capture device at a time, opened as signed 16-bit stereo at
// captureRate whatever the hardware has (SDL converts), with a 10 ms buffer so that beats are
// heard soon after they sound. Shares SDL's audio subsystem with the output (SDL counts the users).
// Where SDL's driver is PulseAudio, SDL names the devices and libpulse captures (pulse_capture.h).
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/capture.h"
#include "platform/sdl/pulse_capture.h"

class AudioCapture {
 public:
  static constexpr int requestedBufferFrames = 441;

  AudioCapture() = default;
  ~AudioCapture();
  AudioCapture(const AudioCapture&) = delete;
  AudioCapture& operator=(const AudioCapture&) = delete;

  // Monitors are listed only when SDL is told before its audio starts; call before any SDL_Init.
  static void includeMonitors();

  std::vector<std::string> devices(std::string& error);
  bool start(const std::string& device, CaptureSink sink, std::string& error);
  void stop();

  bool capturing() const { return device_ != 0 || pulse_.capturing(); }
  // The sound server went away and is waited for (only where libpulse captures).
  bool away() const { return pulse_.away(); }
  const SDL_AudioSpec& deviceSpec() const { return spec_; }

 private:
  static void callback(void* self, Uint8* stream, int bytes);
  // Brings the audio subsystem up for one user; false with `error` set when there is no audio
  // or the driver only pretends to capture.
  bool enterAudio(std::string& error);
  // The name to open for an empty device name: the default output's monitor, or nullptr for
  // the default capture device.
  static std::string defaultMonitor(const std::vector<std::string>& devices);

  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  CaptureSink sink_;
  PulseCapture pulse_;
};
