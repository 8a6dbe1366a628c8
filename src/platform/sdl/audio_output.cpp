#include "platform/sdl/audio_output.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/program_name.h"

namespace {
bool isFileLikeDriver(const char* driver) {
  const std::string name = driver != nullptr ? driver : "";
  return name == "disk" || name == "dummy";
}

// Frames the driver still holds when it calls for the next buffer. SDL's disk and dummy drivers
// take each buffer as it is handed over and then wait for its length: nothing is queued. The
// others (PulseAudio, PipeWire, ALSA) ask for a buffer once the one before has gone into the
// server's or the card's queue, which holds about one more buffer behind the one playing: two
// buffers, as ffplay also reckons for SDL.
double queuedFrames(const char* driver, int bufferFrames) {
  return isFileLikeDriver(driver) ? 0 : 2.0 * bufferFrames;
}
}  // namespace

AudioOutput::AudioOutput() {
  // KALVORA_AUDIO_LATENCY=1 reports, per channel, how long its first samples took to reach the device,
  // and at the end how many device frames waited for a streamed song's decoder.
  const char* log = std::getenv("KALVORA_AUDIO_LATENCY");
  logLatency_ = log != nullptr && *log != '\0' && *log != '0';
}

AudioOutput::~AudioOutput() { close(); }

void AudioOutput::open(int rate) {
  state_ = State::silent;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "%s: no audio output (%s); playing silently\n", programName(), SDL_GetError());
    return;
  }
  SDL_AudioSpec want{};
  want.freq = rate > 0 ? rate : 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = isFileLikeDriver(SDL_GetCurrentAudioDriver()) ? requestedBufferFrames : serverBufferFrames;
  want.callback = &AudioOutput::callback;
  want.userdata = this;
  // The device may pick its own rate and speaker count (the mixer converts); the format and the
  // small buffer are kept, converted by SDL where the hardware differs.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device_ == 0) {
    std::fprintf(stderr, "%s: no audio output (%s); playing silently\n", programName(), SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  mixer_ = std::make_unique<AudioMixer>(spec_.freq, spec_.channels);
  mixer_->setVolume(volume_);
  queuedAtCallback_ = queuedFrames(SDL_GetCurrentAudioDriver(), spec_.samples);
  mixer_->onFirstFrames = [this](ChannelId, uint64_t requestedAt) {
    firstSounded_ = true;
    firstRequestedAt_ = requestedAt;
  };
  state_ = State::open;
  SDL_PauseAudioDevice(device_, 0);  // runs from now on, silent until a channel plays
}

void AudioOutput::callback(void* self, Uint8* stream, int bytes) {
  auto* out = static_cast<AudioOutput*>(self);
  int frames = bytes / static_cast<int>(sizeof(int16_t) * out->spec_.channels);
  out->callbackAt_ = SDL_GetPerformanceCounter();
  out->framesBeforeCallback_ = out->mixer_->deviceFrames();
  out->firstSounded_ = false;
  out->mixer_->mix(reinterpret_cast<int16_t*>(stream), frames);
  out->framesHanded_.fetch_add(static_cast<uint64_t>(frames));
  if (!out->firstSounded_) return;
  uint64_t now = SDL_GetPerformanceCounter();
  int64_t us = static_cast<int64_t>((now - out->firstRequestedAt_) * 1000000 / SDL_GetPerformanceFrequency());
  out->lastLatencyUs_.store(us);
  if (out->logLatency_) {
    std::fprintf(stderr, "%s: audio latency %.2f ms to the device (buffer %d frames at %d Hz, %d channels)\n", programName(),
                 us / 1000.0, out->spec_.samples, out->spec_.freq, out->spec_.channels);
  }
}

ChannelId AudioOutput::start(const SoundPtr& sound, bool paused) {
  if (state_ == State::closed) open(sound ? sound->rate : 0);
  if (state_ != State::open) return ++silentChannels_;
  SDL_LockAudioDevice(device_);
  ChannelId id = mixer_->start(sound, paused, SDL_GetPerformanceCounter());
  SDL_UnlockAudioDevice(device_);
  return id;
}

void AudioOutput::resume(ChannelId channel) {
  if (state_ != State::open) return;
  SDL_LockAudioDevice(device_);
  mixer_->resume(channel, SDL_GetPerformanceCounter());
  SDL_UnlockAudioDevice(device_);
}

void AudioOutput::pause(ChannelId channel) {
  if (state_ != State::open) return;
  SDL_LockAudioDevice(device_);
  mixer_->pause(channel);
  SDL_UnlockAudioDevice(device_);
}

uint64_t AudioOutput::seek(ChannelId channel, double ms) {
  if (state_ != State::open) return 0;
  SDL_LockAudioDevice(device_);
  const uint64_t number = mixer_->seek(channel, ms);
  SDL_UnlockAudioDevice(device_);
  return number;
}

void AudioOutput::setVolume(double volume) {
  volume_ = volume;
  if (state_ != State::open) return;
  SDL_LockAudioDevice(device_);
  mixer_->setVolume(volume);
  SDL_UnlockAudioDevice(device_);
}

void AudioOutput::stop(ChannelId channel) {
  if (state_ != State::open) return;
  SDL_LockAudioDevice(device_);
  mixer_->stop(channel);
  SDL_UnlockAudioDevice(device_);
}

AudioMixer::Hearing AudioOutput::hearing(ChannelId channel) {
  if (state_ != State::open) return {-1, true};
  SDL_LockAudioDevice(device_);
  // The frame heard when the latest callback was called, moved on at the device's rate since,
  // but never past what has been handed over: a device left waiting plays nothing new.
  const double since = static_cast<double>(SDL_GetPerformanceCounter() - callbackAt_) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
  const double handed = static_cast<double>(mixer_->deviceFrames());
  const double heard =
      std::min(static_cast<double>(framesBeforeCallback_) - queuedAtCallback_ + since * spec_.freq, handed);
  const AudioMixer::Hearing h = callbackAt_ == 0 || heard < 0 ? AudioMixer::Hearing{-1, mixer_->finished(channel)}
                                                              : mixer_->heardAt(channel, static_cast<uint64_t>(heard));
  SDL_UnlockAudioDevice(device_);
  return h;
}

bool AudioOutput::finished(ChannelId channel) {
  if (state_ != State::open) return true;
  SDL_LockAudioDevice(device_);
  bool done = mixer_->finished(channel);
  SDL_UnlockAudioDevice(device_);
  return done;
}

void AudioOutput::close() {
  if (state_ == State::open) {
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    if (logLatency_) {
      std::fprintf(stderr, "kalvora: device frames that waited for the decoder: %llu\n",
                   static_cast<unsigned long long>(mixer_->underrunFrames()));
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  device_ = 0;
  mixer_.reset();
  state_ = State::closed;
}
