#pragma once
// Mixes every playing channel into the output device's format: its rate (linear interpolation)
// and its channel count. Pure code, used by the desktop's audio callback and by offline
// rendering; the caller serialises start/resume/stop with mix (the audio callback runs on its
// own thread). A streamed sound is read from its decoder's ring as it plays; a sound held in
// memory from its samples. Both give the same samples.
//
// Device frames are counted from the first mix on; for each channel the mixer remembers which of
// its own samples went into which device frames (the last stretches of them), so that the sound
// heard at a given device frame can be named in the channel's own milliseconds: a paused channel
// holds there, a channel that waited for its decoder holds for the frames it waited, and a
// position set anew (a seek) counts from there.
#include <array>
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

  // What of a channel had been mixed by a device frame.
  struct Hearing {
    // Of the channel's own sound, from its start; -1 when none of it came before. Once over, its
    // end and the device's time since.
    double ms;
    bool over;  // its last frame came before, or it was stopped (ms -1 for one that never existed)
  };
  Hearing heardAt(ChannelId channel, uint64_t deviceFrame) const;
  // Device frames mixed so far.
  uint64_t deviceFrames() const { return deviceFrames_; }

  int playingCount() const;
  // True once the channel has played its sound to the end (or was stopped, or never existed).
  bool finished(ChannelId channel) const;
  // Device frames a streamed channel waited for its decoder (each such frame is silence).
  uint64_t underrunFrames() const { return underrunFrames_; }
  // Called from mix for each channel whose first frames it has just produced.
  std::function<void(ChannelId, uint64_t requestedAt)> onFirstFrames;

 private:
  // Device frames [deviceStart, deviceEnd) carried the channel's source frames [sourceStart,
  // sourceEnd), both ends counted from the sound's start in 32.32 fixed point.
  struct Stretch {
    uint64_t deviceStart, deviceEnd, sourceStart, sourceEnd;
  };
  // Enough stretches to look back over a second of output even if every mix were cut short.
  static constexpr size_t stretchCount = 128;
  struct Channel {
    ChannelId id;
    SoundPtr sound;
    uint64_t position;  // in source frames from the first frame not yet consumed, 32.32 fixed point
    uint64_t consumed;  // source frames from the sound's start to the position's origin
    uint64_t step;      // source frames per device frame, 32.32
    uint64_t requestedAt;
    bool paused;
    bool sounded;
    bool done;
    std::shared_ptr<std::array<Stretch, stretchCount>> stretches;  // a ring, made on the caller's thread
    size_t stretchesKept;  // how many stretches were written, all told
    uint64_t doneAtDevice;  // the device frame after its last one, once done
  };
  // Mixes one channel into sum_ from device frame deviceFrames_; marks it done at its end and
  // returns how many device frames carried its sound.
  int mixChannel(Channel& c, int frames);
  void remember(Channel& c, uint64_t sourceStart, int frames);
  const Channel* find(ChannelId channel) const;

  int rate_;
  int channels_;
  ChannelId nextId_ = 1;
  std::vector<Channel> active_;
  std::vector<int32_t> sum_;  // left and right of each device frame
  uint64_t underrunFrames_ = 0;
  uint64_t deviceFrames_ = 0;
};
