#pragma once
// Mixes every playing channel into the output device's format: its rate (linear interpolation)
// and its channel count. Pure code; the caller serialises start/resume with mix (the audio
// callback runs on its own thread).
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/sound.h"

class AudioMixer {
 public:
  AudioMixer(int deviceRate, int deviceChannels);

  // A new channel at the sound's start, playing or paused; requestedAt is handed back to
  // onFirstFrames when the channel first sounds.
  ChannelId start(const SoundPtr& sound, bool paused, uint64_t requestedAt = 0);
  // Starts a paused channel; false for a channel that does not exist or is not paused.
  bool resume(ChannelId channel, uint64_t requestedAt = 0);
  // Fills frames interleaved device frames, silence where nothing plays.
  void mix(int16_t* out, int frames);

  int playingCount() const;
  // Called from mix for each channel whose first frames it has just produced.
  std::function<void(ChannelId, uint64_t requestedAt)> onFirstFrames;

 private:
  struct Channel {
    ChannelId id;
    SoundPtr sound;
    uint64_t frames;    // frames in the sound
    uint64_t position;  // in source frames, 32.32 fixed point
    uint64_t step;      // source frames per device frame, 32.32
    uint64_t requestedAt;
    bool paused;
    bool sounded;
  };

  int rate_;
  int channels_;
  ChannelId nextId_ = 1;
  std::vector<Channel> active_;
  std::vector<int32_t> sum_;  // left and right of each device frame
};
