#include "platform/sdl/audio_capture.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/program_name.h"

AudioCapture::~AudioCapture() { stop(); }

void AudioCapture::includeMonitors() { SDL_SetHint(SDL_HINT_AUDIO_INCLUDE_MONITORS, "1"); }

bool AudioCapture::enterAudio(std::string& error) {
  includeMonitors();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("sound capture is not available (") + SDL_GetError() + ")";
    return false;
  }
  // SDL's dummy driver offers a capture device that only ever gives silence: listening to it
  // would paint nothing for ever, so it counts as no capture at all.
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver != nullptr && SDL_strcmp(driver, "dummy") == 0) {
    error = "sound capture is not available (the audio driver 'dummy' captures nothing)";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

namespace {
std::vector<std::string> listDevices() {
  std::vector<std::string> names;
  const int count = SDL_GetNumAudioDevices(1);
  for (int i = 0; i < count; ++i) {
    if (const char* name = SDL_GetAudioDeviceName(i, 1)) names.emplace_back(name);
  }
  return names;
}

std::string driverName() {
  const char* driver = SDL_GetCurrentAudioDriver();
  return driver != nullptr ? driver : "none";
}
}  // namespace

std::vector<std::string> AudioCapture::devices(std::string& error) {
  if (!enterAudio(error)) return {};
  std::vector<std::string> names = listDevices();
  if (names.empty()) error = "no capture device found (audio driver '" + driverName() + "')";
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return names;
}

std::string AudioCapture::defaultMonitor(const std::vector<std::string>& devices) {
  // PulseAudio (and PipeWire speaking its protocol) lists the monitor of each output under the
  // output's own name; where the default output cannot be asked for there is no monitor to pick.
  char* name = nullptr;
  SDL_AudioSpec spec;
  if (SDL_GetDefaultAudioInfo(&name, &spec, 0) != 0 || name == nullptr) return "";
  const std::string monitor = std::string("Monitor of ") + name;
  SDL_free(name);
  return std::find(devices.begin(), devices.end(), monitor) != devices.end() ? monitor : "";
}

bool AudioCapture::start(const std::string& device, CaptureSink sink, std::string& error) {
  stop();
  if (!enterAudio(error)) return false;
  const std::vector<std::string> names = listDevices();
  std::string chosen = device;
  if (!device.empty()) {
    // Only a listed name is opened: SDL hands an unknown one to the driver as it is, and its disk
    // driver would read any file of that name.
    if (std::find(names.begin(), names.end(), device) == names.end()) {
      error = noCaptureDeviceNamed(device);
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
  } else if (driverName() != "pulseaudio") {
    chosen = defaultMonitor(names);
  }

  if (driverName() == "pulseaudio") {
    // An empty name: libpulse finds the default output's monitor itself, now and after every
    // reconnection. (SDL 2.26's default device name is rewritten by its hot-plug thread while
    // SDL_GetDefaultAudioInfo reads it.)
    if (!pulse_.start(chosen, std::move(sink), error)) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    return true;
  }

  SDL_AudioSpec want{};
  want.freq = captureRate;
  want.format = AUDIO_S16SYS;
  want.channels = captureChannels;
  want.samples = requestedBufferFrames;
  want.callback = &AudioCapture::callback;
  want.userdata = this;
  sink_ = std::move(sink);
  // No changes allowed: SDL converts whatever the device has to the format the sink is promised.
  device_ = SDL_OpenAudioDevice(chosen.empty() ? nullptr : chosen.c_str(), 1, &want, &spec_, 0);
  if (device_ == 0) {
    if (!chosen.empty()) {
      error = "cannot open the capture device '" + chosen + "' (" + SDL_GetError() + ")";
    } else if (names.empty()) {
      error = "no capture device found (audio driver '" + driverName() + "': " + SDL_GetError() + ")";
    } else {
      error = std::string("cannot open the default capture device (") + SDL_GetError() + ")";
    }
    sink_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  if (device.empty() && chosen.empty()) {
    // Not what the user hears, most likely a microphone: said, so that a picture that ignores the
    // music is explained.
    const bool pipewire = driverName() == "pipewire";
    std::fprintf(stderr, "%s: no monitor of the default output found; listening to the default capture device%s\n",
                 programName(), pipewire ? " (SDL_AUDIODRIVER=pulseaudio lists the monitors)" : "");
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioCapture::callback(void* self, Uint8* stream, int bytes) {
  auto* capture = static_cast<AudioCapture*>(self);
  // SDL_GetTicks, as the desktop's clock() reads it; that clock() itself keeps state of the frame
  // loop's thread and is not called from here.
  const auto clock = static_cast<int32_t>(SDL_GetTicks());
  const size_t frames = static_cast<size_t>(bytes) / (sizeof(int16_t) * captureChannels);
  capture->sink_(reinterpret_cast<const int16_t*>(stream), frames, clock);
}

void AudioCapture::stop() {
  if (pulse_.capturing()) {
    pulse_.stop();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for a running callback
  device_ = 0;
  sink_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
