#pragma once
// The sound card: one SDL audio device, opened on the first channel at that song's rate with a
// small buffer, whose callback mixes every channel. Without a device the program plays silently.
#include <SDL.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_mixer.h"
#include "platform/sdl/server_latency.h"

class AudioOutput {
 public:
  // Frames per callback. A sound server (PulseAudio, PipeWire) or a card gets the deeper buffer,
  // about 46 ms at 44.1 kHz as ffplay asks for: the picture follows the sound as heard, so depth
  // no longer costs sync, and a loaded machine needs it to keep the sound free of gaps. SDL's
  // disk and dummy drivers, which tests use, keep the small one.
  static constexpr int requestedBufferFrames = 512;
  static constexpr int serverBufferFrames = 2048;

  AudioOutput();
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  ChannelId start(const SoundPtr& sound, bool paused);
  void resume(ChannelId channel);
  void pause(ChannelId channel);
  // The seek's number (audio_mixer.h), 0 when the channel is over or the output silent.
  uint64_t seek(ChannelId channel, double ms);
  // Kept for a device opened later, too.
  void setVolume(double volume);
  void stop(ChannelId channel);
  // Played to its end or stopped; a channel of a silent output counts as finished at once.
  bool finished(ChannelId channel);
  // Stops every channel and closes the device.
  void close();

  bool silent() const { return state_ == State::silent; }
  const SDL_AudioSpec& deviceSpec() const { return spec_; }
  // Milliseconds from the latest start or resume to the end of the callback that first handed
  // its samples to the device; negative until one has sounded.
  double lastLatencyMs() const { return lastLatencyUs_.load() / 1000.0; }
  // Device frames the callback has filled so far, sound or silence.
  uint64_t framesHanded() const { return framesHanded_.load(); }
  // What of the channel is heard now (sound.h).
  AudioMixer::Hearing hearing(ChannelId channel);
  // Device frames handed over but not yet heard when the callback is called: what the device (or
  // sound server) still holds, and its own latency.
  double queuedFramesAtCallback() const { return queuedAtCallback_; }
  // The output device, for the user's offset: the sound server's sink name where the server tells
  // it, else SDL's driver ("" while closed or silent).
  const std::string& deviceName() const { return deviceName_; }

 private:
  enum class State { closed, open, silent };
  static void callback(void* self, Uint8* stream, int bytes);
  void open(int rate);
  // Takes the sound server's latest reading of the stream's latency into queuedAtCallback_.
  void takeServerLatency();

  State state_ = State::closed;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  std::unique_ptr<AudioMixer> mixer_;
  ChannelId silentChannels_ = 0;
  double volume_ = 1;
  bool logLatency_ = false;
  // Written by the audio thread.
  std::atomic<int64_t> lastLatencyUs_{-1000};
  std::atomic<uint64_t> framesHanded_{0};
  uint64_t firstRequestedAt_ = 0;
  bool firstSounded_ = false;
  // The latest callback: when it was called, and how many frames had been handed before it.
  // Written by the audio thread, read with the device locked.
  uint64_t callbackAt_ = 0;
  uint64_t framesBeforeCallback_ = 0;
  double queuedAtCallback_ = 0;
  // The latest callbacks (a ring, same locking), to place a server reading taken between two.
  struct CallbackMark {
    uint64_t at = 0;
    int frames = 0;
  };
  std::array<CallbackMark, 16> marks_{};
  size_t marksKept_ = 0;
  std::unique_ptr<ServerLatency> server_;
  uint64_t serverReadings_ = 0;
  std::vector<double> queuedSamples_;  // what each server reading says was queued, the latest ones
  std::string deviceName_;
};
