#pragma once
// Music: songs decoded ahead while they play, each on a channel of its own.
#include <cstdint>
#include <string>

#include "audio/sound_data.h"

// Opens the song and decodes its first frames; null when it cannot be opened or decoded at all.
// flags 0: plays once. The rest is decoded while it plays, so memory does not grow with the song.
SoundPtr loadSound(const std::string& path, int flags);
// As loadSound, with the reason in English when it gives null.
SoundPtr loadSong(const std::string& path, std::string& error);
ChannelId playSound(const SoundPtr& sound);
// A new channel with the sound ready but paused.
ChannelId cueSound(const SoundPtr& sound);
void resumeChannel(ChannelId channel);
// Holds a playing channel, sound and picture, where it is; resumeChannel goes on from there.
void pauseChannel(ChannelId channel);
// The channel plays from `ms` into its sound on (clamped to 0 and its length); the picture's
// clock jumps with it (playback_clock.h). False when the channel is over.
bool seekChannel(ChannelId channel, double ms);
// The gain of everything played, 0 (silent) to 1 (as recorded); 1 until set.
void setOutputVolume(double volume);
void stopChannel(ChannelId channel);
// How much of a channel's sound has been heard, in milliseconds of its own sound from its start:
// counted by the channel's own sample position at what the listener hears now (what the output
// has been handed, less what is still queued before the device and the device's and sound
// server's latency), so a paused channel holds and a seeked one jumps with it. ms is -1 before its
// first sample is heard; over once its last sample has been heard or it was stopped, after which
// ms counts on with the device as if silence followed (-1 for a channel that never existed).
struct ChannelHearing {
  double ms;
  bool over;
  uint64_t seek = 0;  // the number of the seek this sound was played after (0: none)
};
ChannelHearing channelHearing(ChannelId channel);
double channelHeardMs(ChannelId channel);
// True once the channel's sound has played to its end (or stopped early where the file is damaged).
bool channelFinished(ChannelId channel);
