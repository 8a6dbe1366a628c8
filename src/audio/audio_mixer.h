#pragma once
// Mixes every playing channel into the output device's format: its rate (linear interpolation)
// and its channel count. Pure code, used by the desktop's audio callback and by offline
// rendering; the caller serialises start/resume/stop with mix (the audio callback runs on its
// own thread). A streamed sound is read from its decoder's ring as it plays; a sound held in
// memory from its samples. Both give the same samples.
#include <cstdint>
#include <functional>
#include <vector>

#include "audio/sound_data.h"

class AudioMixer {
 public:
  AudioMixer(int deviceRate, int deviceChannels);

  // A new channel at the sound's start, playing or paused; requestedAt is handed back to
  // onFirstFrames when the channel first sounds. A streamed sound plays on one channel only.
  ChannelId start(const SoundPtr& sound, bool paused, uint64_t requestedAt = 0);
  // Starts a paused channel; false for a channel that does not exist or is not paused.
  bool resume(ChannelId channel, uint64_t requestedAt = 0);
  // Silences a channel for good.
  void stop(ChannelId channel);
  // Fills frames interleaved device frames, silence where nothing plays.
  void mix(int16_t* out, int frames);

  int playingCount() const;
  // True once the channel has played its sound to the end (or was stopped, or never existed).
  bool finished(ChannelId channel) const;
  // Device frames a streamed channel waited for its decoder (each such frame is silence).
  uint64_t underrunFrames() const { return underrunFrames_; }
  // Called from mix for each channel whose first frames it has just produced.
  std::function<void(ChannelId, uint64_t requestedAt)> onFirstFrames;

 private:
  struct Channel {
    ChannelId id;
    SoundPtr sound;
    uint64_t position;  // in source frames from the first frame not yet consumed, 32.32 fixed point
    uint64_t consumed;  // frames of a sound in memory behind the position's origin
    uint64_t step;      // source frames per device frame, 32.32
    uint64_t requestedAt;
    bool paused;
    bool sounded;
    bool done;
  };
  // Mixes one channel into sum_; marks it done at its end.
  void mixChannel(Channel& c, int frames);

  int rate_;
  int channels_;
  ChannelId nextId_ = 1;
  std::vector<Channel> active_;
  std::vector<int32_t> sum_;  // left and right of each device frame
  uint64_t underrunFrames_ = 0;
};
