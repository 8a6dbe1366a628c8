#pragma once
// A song ready to play: either held whole in memory as 16-bit samples, or decoded ahead while it
// plays (stream). Mono stays mono; anything else is stereo.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/stream_source.h"

struct Sound {
  std::string path;
  int rate = 0;      // frames per second
  int channels = 0;  // 1 mono, 2 stereo
  std::vector<int16_t> samples;          // interleaved, for a sound held in memory
  std::shared_ptr<StreamSource> stream;  // or the frames decoded ahead, for a streamed one

  // The length in frames as far as it is known; -1 when a streamed file does not say.
  int64_t lengthFrames() const {
    if (stream) return stream->lengthFrames();
    return channels > 0 ? static_cast<int64_t>(samples.size() / static_cast<size_t>(channels)) : 0;
  }
};
using SoundPtr = std::shared_ptr<const Sound>;
using ChannelId = int;
