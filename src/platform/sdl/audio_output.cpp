#include "platform/sdl/audio_output.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/playback_clock.h"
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

bool isSoundServer(const char* driver) {
  const std::string name = driver != nullptr ? driver : "";
  return name == "pulseaudio" || name == "pipewire";
}

// Readings of the server's latency that are kept: the median of them counts, so that one taken
// as a callback ran or while the server caught up is outvoted.
constexpr size_t serverReadingsKept = 15;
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
  const char* driver = SDL_GetCurrentAudioDriver();
  queuedAtCallback_ = queuedFrames(driver, spec_.samples);
  deviceName_ = driver != nullptr ? driver : "";
  mixer_->onFirstFrames = [this](ChannelId, uint64_t requestedAt) {
    firstSounded_ = true;
    firstRequestedAt_ = requestedAt;
  };
  state_ = State::open;
  SDL_PauseAudioDevice(device_, 0);  // runs from now on, silent until a channel plays
  if (isSoundServer(driver)) {
    // The first reading names the device (for the user's offset) and replaces the guess before
    // the song's first sample is heard; a server that does not answer leaves the guess.
    server_ = std::make_unique<ServerLatency>();
    if (server_->waitForFirst(300)) {
      deviceName_ = std::string(driver) + ":" + server_->latest().deviceName;
      SDL_LockAudioDevice(device_);
      takeServerLatency();
      SDL_UnlockAudioDevice(device_);
    }
  }
  outputDeviceOpened(deviceName_);
}

void AudioOutput::takeServerLatency() {
  if (!server_) return;
  const ServerLatency::Reading r = server_->latest();
  if (r.count == serverReadings_ || r.latencyMs < 0) return;
  serverReadings_ = r.count;
  // The callback before the reading: the frames it handed over were the last the server had, to
  // be heard latencyMs after the reading. Frames heard at that callback's call were therefore
  // what was handed before it, less (latency + time since the call) of frames, plus its own.
  const size_t kept = std::min(marksKept_, marks_.size());
  for (size_t k = 0; k < kept; ++k) {
    const CallbackMark& m = marks_[(marksKept_ - 1 - k) % marks_.size()];
    if (m.at > r.takenAt) continue;
    const double since = static_cast<double>(r.takenAt - m.at) / static_cast<double>(SDL_GetPerformanceFrequency());
    const double queued = (r.latencyMs / 1000.0 + since) * spec_.freq - m.frames;
    if (queuedSamples_.size() == serverReadingsKept) queuedSamples_.erase(queuedSamples_.begin());
    queuedSamples_.push_back(std::max(queued, 0.0));
    std::vector<double> sorted = queuedSamples_;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    const double median = sorted[sorted.size() / 2];
    if (logLatency_ && std::fabs(median - queuedAtCallback_) * 1000.0 / spec_.freq >= 2) {
      std::fprintf(stderr, "%s: output latency %.1f ms by the sound server (%s), %.1f ms queued at a callback\n",
                   programName(), r.latencyMs, r.deviceName.c_str(), median * 1000.0 / spec_.freq);
    }
    queuedAtCallback_ = median;
    return;
  }
}

void AudioOutput::callback(void* self, Uint8* stream, int bytes) {
  auto* out = static_cast<AudioOutput*>(self);
  int frames = bytes / static_cast<int>(sizeof(int16_t) * out->spec_.channels);
  out->callbackAt_ = SDL_GetPerformanceCounter();
  out->framesBeforeCallback_ = out->mixer_->deviceFrames();
  out->marks_[out->marksKept_++ % out->marks_.size()] = {out->callbackAt_, frames};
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
  takeServerLatency();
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
  server_.reset();
  serverReadings_ = 0;
  queuedSamples_.clear();
  marksKept_ = 0;
  deviceName_.clear();
  mixer_.reset();
  state_ = State::closed;
}
