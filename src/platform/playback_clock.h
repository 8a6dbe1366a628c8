#pragma once
// The clock the picture keeps time by. While a song plays, the picture follows the sound as it is
// heard, not the wall clock: a gap in the sound holds the picture with it, and each song's beats
// count from its own first sample. Without a song playing it is the millisecs clock (moved on by
// whatever the sound held it back).
//
// The channel it follows is the one that most recently started playing (playSound, or
// resumeChannel of a cued one). From that moment the clock holds until the channel's first
// sample is heard, then runs on with what of the channel is heard; once its last sample has been
// heard it runs on with the wall clock again. It never runs backwards: where the sound's position
// falls back (a late estimate), the clock waits for it. The one exception is a seek, which the
// clock is told of: it jumps to the new place, back as well as on, and holds there until the
// sound from that place is heard.
#include <cstdint>
#include <functional>
#include <string>

#include "audio/sound_data.h"

// Milliseconds on the millisecs scale (signed 32-bit, differences modulo 2^32).
int32_t playbackMillis();

// From now on the picture follows this channel's sound (sound.cpp calls it when a channel starts).
void followChannel(ChannelId channel);

// A channel was sought to `ms` into its sound (sound.cpp calls it with the seek's number): when
// it is the one followed, the clock jumps there and holds until that seek's sound is heard.
void channelSought(ChannelId channel, double ms, uint64_t seek);
// A channel was paused or resumed (sound.cpp calls it): when it is the one followed, the clock
// holds from now until it is resumed.
void channelPaused(ChannelId channel, bool paused);

// True while the channel followed has started but its first sample is not heard yet (with the
// user's offset): the picture has nothing of it to show. The first beat waits for this to end, so
// that its first frame is shown with its first sound and the picture before it stays meanwhile.
bool playbackAwaitsSound();

// Forgets the channel followed and runs with the wall clock from the next reading (a new backend).
void resetPlaybackClock();

// The user's correction for the output device: the picture is shown that much later than the
// sound is heard by the program's reckoning (negative: earlier). 0 until set.
void setOutputOffsetMs(int32_t ms);
// Chooses that correction when the backend opens its output device, named as the backend knows it
// (a sound server's sink, or the driver). None: the offset stays as set.
void setOffsetForDevice(std::function<int32_t(const std::string& device)> choose);
// Called by the backend once its output device is open.
void outputDeviceOpened(const std::string& device);

// The clock itself, fed with readings: pure, so that its rules can be shown with made-up sounds.
class PlaybackClock {
 public:
  // Jitter in the heard position below this is smoothed away; a jump beyond it is taken at once.
  static constexpr double snapMs = 30;
  // How fast the smoothing follows a steady difference.
  static constexpr double smoothingMs = 200;
  // How far the picture may run ahead of a sound that has stopped coming before it holds.
  static constexpr double leadMs = 10;

  explicit PlaybackClock(int32_t wallNow = 0);

  // Follows a channel from wallNow on; the clock holds until its first sample is heard.
  void follow(int32_t wallNow);
  void setOffsetMs(int32_t ms) { offsetMs_ = ms; }
  // The followed channel plays from positionMs into its sound from now on: the clock stands
  // where that place is shown (backwards too) and holds until it is heard.
  void jumpTo(int32_t wallNow, double positionMs);
  // A pause of the followed channel: the clock stands where it is, also without a sound to
  // follow, and goes on from there when released.
  void hold(int32_t wallNow);
  void release(int32_t wallNow);
  // The clock at wallNow, given what of the followed channel is heard by then (sound.h's
  // ChannelHearing). Without a channel followed, pass -1 and over: the wall clock.
  int32_t read(int32_t wallNow, double heardMs, bool over);
  // Since follow, nothing of the sound was heard at a reading yet (nor was it over).
  bool awaitingSound() const { return awaiting_; }

 private:
  int32_t value_;         // the last reading
  int32_t anchor_;        // the reading at which the followed channel's sound starts
  int32_t lastWall_;
  double shift_ = 0;      // the clock less the wall clock, smoothed
  bool shiftKnown_ = false;
  bool awaiting_ = false;
  bool held_ = false;
  int32_t offsetMs_ = 0;
};
