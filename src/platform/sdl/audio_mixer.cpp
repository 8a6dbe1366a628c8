#include "platform/sdl/audio_mixer.h"

#include <algorithm>

AudioMixer::AudioMixer(int deviceRate, int deviceChannels)
    : rate_(std::max(deviceRate, 1)), channels_(std::max(deviceChannels, 1)) {}

ChannelId AudioMixer::start(const SoundPtr& sound, bool paused, uint64_t requestedAt) {
  // Finished channels are dropped here rather than in mix, so that a song's memory is never
  // freed on the audio thread.
  std::erase_if(active_, [](const Channel& c) { return c.position >> 32 >= c.frames; });
  ChannelId id = nextId_++;
  if (!sound || sound->rate <= 0 || sound->channels < 1) return id;  // a channel that is silent
  uint64_t frames = sound->samples.size() / static_cast<size_t>(sound->channels);
  if (frames == 0) return id;
  uint64_t step = (static_cast<uint64_t>(sound->rate) << 32) / static_cast<uint64_t>(rate_);
  active_.push_back({id, sound, frames, 0, std::max<uint64_t>(step, 1), requestedAt, paused, false});
  return id;
}

bool AudioMixer::resume(ChannelId channel, uint64_t requestedAt) {
  for (Channel& c : active_) {
    if (c.id == channel && c.paused) {
      c.paused = false;
      c.requestedAt = requestedAt;
      return true;
    }
  }
  return false;
}

int AudioMixer::playingCount() const {
  return static_cast<int>(std::count_if(active_.begin(), active_.end(), [](const Channel& c) {
    return !c.paused && c.position >> 32 < c.frames;
  }));
}

namespace {
int32_t interpolate(const int16_t* samples, int stride, uint64_t i, uint64_t next, uint32_t fraction) {
  int64_t a = samples[i * stride];
  int64_t b = samples[next * stride];
  return static_cast<int32_t>(a + (((b - a) * fraction) >> 32));
}
}  // namespace

void AudioMixer::mix(int16_t* out, int frames) {
  // Sums in 32 bits and clips once, so that channels cancelling each other never clip on the way.
  sum_.assign(static_cast<size_t>(frames) * 2, 0);  // keeps its capacity: no allocation after the first call
  for (Channel& c : active_) {
    if (c.paused || c.position >> 32 >= c.frames) continue;
    if (!c.sounded) {
      c.sounded = true;
      if (onFirstFrames) onFirstFrames(c.id, c.requestedAt);
    }
    const int16_t* samples = c.sound->samples.data();
    const int stride = c.sound->channels;
    for (int f = 0; f < frames; ++f) {
      uint64_t i = c.position >> 32;
      if (i >= c.frames) break;
      uint64_t next = i + 1 < c.frames ? i + 1 : i;
      uint32_t fraction = static_cast<uint32_t>(c.position);
      int32_t left = interpolate(samples, stride, i, next, fraction);
      sum_[2 * f] += left;
      sum_[2 * f + 1] += stride >= 2 ? interpolate(samples + 1, stride, i, next, fraction) : left;
      c.position += c.step;
    }
  }
  auto clip = [](int32_t v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); };
  for (int f = 0; f < frames; ++f) {
    int16_t* frame = out + static_cast<size_t>(f) * channels_;
    int32_t left = sum_[2 * f], right = sum_[2 * f + 1];
    if (channels_ == 1) {
      frame[0] = clip((left + right) / 2);
      continue;
    }
    // Front left and right; any further speakers stay silent.
    frame[0] = clip(left);
    frame[1] = clip(right);
    std::fill(frame + 2, frame + channels_, int16_t{0});
  }
}
