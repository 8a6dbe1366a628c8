#pragma once
// Music: whole Ogg Vorbis files decoded into memory, played on channels of their own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Sound {
  std::string path;
  int rate = 0;      // frames per second
  int channels = 0;  // 1 mono, 2 stereo
  std::vector<int16_t> samples;  // interleaved
};
using SoundPtr = std::shared_ptr<const Sound>;
using ChannelId = int;

// Decodes the whole file; null when it cannot be opened or decoded. flags 0: plays once.
SoundPtr loadSound(const std::string& path, int flags);
ChannelId playSound(const SoundPtr& sound);
// A new channel with the sound ready but paused.
ChannelId cueSound(const SoundPtr& sound);
void resumeChannel(ChannelId channel);
