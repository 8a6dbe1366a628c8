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
  // Holds a playing channel where it is; resume goes on from there. False for a channel that
  // does not exist, is paused already or is over.
  bool pause(ChannelId channel);
  // The channel plays from `ms` into its sound on (clamped to its length). Returns the seek's
  // number, counting from 1 for each channel, which Hearing names once the new place is heard;
  // 0 for a channel that does not exist or is over. A streamed sound holds silent (as when its
  // decoder falls behind) until its decoding thread has gone there: the caller never waits.
  uint64_t seek(ChannelId channel, double ms);
  // Silences a channel for good.
  void stop(ChannelId channel);
  // The gain of the whole mix, 0 (silent) to 1 (as the sounds are).
  void setVolume(double volume);
  double volume() const { return volume_ / 65536.0; }
  // Fills frames interleaved device frames, silence where nothing plays.
  void mix(int16_t* out, int frames);

  // What of a channel had been mixed by a device frame.
  struct Hearing {
    // Of the channel's own sound, from its start; -1 when none of it came before. Once over, its
    // end and the device's time since.
    double ms;
    bool over;  // its last frame came before, or it was stopped (ms -1 for one that never existed)
    uint64_t seek = 0;  // the number of the seek whose sound this is (0: from before any seek)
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
    uint64_t seek;  // the seek it was played after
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
    uint64_t seek = 0;        // the latest seek its frames come from
    uint64_t seeksAsked = 0;
  };
  // Takes a streamed channel's seek once its decoder is there; false while one is on its way.
  bool followSeek(Channel& c);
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
  int64_t volume_ = 65536;  // 16.16 fixed point
};
