#include "audio/audio_mixer.h"

#include <algorithm>

AudioMixer::AudioMixer(int deviceRate, int deviceChannels)
    : rate_(std::max(deviceRate, 1)), channels_(std::max(deviceChannels, 1)) {}

ChannelId AudioMixer::start(const SoundPtr& sound, bool paused, uint64_t requestedAt) {
  // Finished channels are dropped here rather than in mix, so that a song's memory (and its
  // decoding thread) is never freed on the audio thread.
  std::erase_if(active_, [](const Channel& c) { return c.done; });
  ChannelId id = nextId_++;
  if (!sound || sound->rate <= 0 || sound->channels < 1) return id;  // a channel that is silent
  if (sound->stream ? !sound->stream->claim() : sound->samples.size() < static_cast<size_t>(sound->channels)) {
    return id;
  }
  uint64_t step = (static_cast<uint64_t>(sound->rate) << 32) / static_cast<uint64_t>(rate_);
  active_.push_back({id, sound, 0, 0, std::max<uint64_t>(step, 1), requestedAt, paused, false, false,
                     std::make_shared<std::array<Stretch, stretchCount>>(), 0, 0, 0, 0});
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

bool AudioMixer::pause(ChannelId channel) {
  for (Channel& c : active_) {
    if (c.id == channel && !c.paused && !c.done) {
      c.paused = true;
      return true;
    }
  }
  return false;
}

uint64_t AudioMixer::seek(ChannelId channel, double ms) {
  for (Channel& c : active_) {
    if (c.id != channel || c.done) continue;
    const int64_t length = c.sound->lengthFrames();
    double frame = std::max(ms, 0.0) * c.sound->rate / 1000.0;
    if (length >= 0) frame = std::min(frame, static_cast<double>(length));
    const auto target = static_cast<uint64_t>(frame);
    if (c.sound->stream) {
      c.seeksAsked = c.sound->stream->seek(target);
    } else {
      c.consumed = target;
      c.position = 0;
      c.seek = ++c.seeksAsked;
    }
    return c.seeksAsked;
  }
  return 0;
}

bool AudioMixer::followSeek(Channel& c) {
  StreamSource* stream = c.sound->stream.get();
  if (stream == nullptr) return true;
  uint64_t frame = 0, number = 0;
  if (stream->takeSeek(frame, number)) {
    c.consumed = frame;
    c.position = 0;
    c.seek = number;
  }
  return !stream->seekPending();
}

void AudioMixer::setVolume(double volume) {
  volume_ = static_cast<int64_t>(std::clamp(volume, 0.0, 1.0) * 65536.0 + 0.5);
}

void AudioMixer::stop(ChannelId channel) {
  for (Channel& c : active_) {
    if (c.id == channel && !c.done) {
      c.done = true;
      c.doneAtDevice = deviceFrames_;
    }
  }
}

const AudioMixer::Channel* AudioMixer::find(ChannelId channel) const {
  for (const Channel& c : active_) {
    if (c.id == channel) return &c;
  }
  return nullptr;
}

AudioMixer::Hearing AudioMixer::heardAt(ChannelId channel, uint64_t deviceFrame) const {
  const Channel* c = find(channel);
  if (c == nullptr) return {-1, true};
  const bool over = c->done && deviceFrame >= c->doneAtDevice;
  // After its end the channel counts on as silence, so that what follows it keeps the pace.
  const double silenceAfterMs =
      over ? static_cast<double>(deviceFrame - c->doneAtDevice) * 1000.0 / rate_ : 0.0;
  deviceFrame = over ? c->doneAtDevice : deviceFrame;
  // The latest stretch that had begun by the frame; older ones than the ring holds count as
  // the oldest it holds.
  const size_t kept = std::min(c->stretchesKept, stretchCount);
  const Stretch* found = nullptr;
  for (size_t k = 0; k < kept; ++k) {
    const Stretch& s = (*c->stretches)[(c->stretchesKept - 1 - k) % stretchCount];
    found = &s;
    if (s.deviceStart <= deviceFrame) break;
  }
  if (found == nullptr || (found->deviceStart > deviceFrame && kept < stretchCount)) {
    return {over ? silenceAfterMs : -1, over};
  }
  const uint64_t into = std::clamp(deviceFrame, found->deviceStart, found->deviceEnd) - found->deviceStart;
  const uint64_t length = found->deviceEnd - found->deviceStart;
  const double source = static_cast<double>(found->sourceStart) +
                        (length == 0 ? 0.0
                                     : static_cast<double>(found->sourceEnd - found->sourceStart) *
                                           static_cast<double>(into) / static_cast<double>(length));
  return {source / 4294967296.0 * 1000.0 / c->sound->rate + silenceAfterMs, over, found->seek};
}

void AudioMixer::remember(Channel& c, uint64_t sourceStart, int frames) {
  const uint64_t sourceEnd = (c.consumed << 32) + c.position;
  auto& ring = *c.stretches;
  if (c.stretchesKept > 0) {
    Stretch& last = ring[(c.stretchesKept - 1) % stretchCount];
    if (last.deviceEnd == deviceFrames_ && last.sourceEnd == sourceStart && last.seek == c.seek) {  // runs on unbroken
      last.deviceEnd += static_cast<uint64_t>(frames);
      last.sourceEnd = sourceEnd;
      return;
    }
  }
  ring[c.stretchesKept % stretchCount] = {deviceFrames_, deviceFrames_ + static_cast<uint64_t>(frames), sourceStart,
                                          sourceEnd, c.seek};
  ++c.stretchesKept;
}

int AudioMixer::playingCount() const {
  return static_cast<int>(std::count_if(active_.begin(), active_.end(), [](const Channel& c) {
    return !c.paused && !c.done;
  }));
}

bool AudioMixer::finished(ChannelId channel) const {
  for (const Channel& c : active_) {
    if (c.id == channel) return c.done;
  }
  return true;
}

namespace {
int32_t interpolate(int16_t a, int16_t b, uint32_t fraction) {
  return static_cast<int32_t>(a + ((static_cast<int64_t>(b - a) * fraction) >> 32));
}
}  // namespace

int AudioMixer::mixChannel(Channel& c, int frames) {
  const Sound& sound = *c.sound;
  const int stride = sound.channels;
  StreamSource* stream = sound.stream.get();
  // Frames ready from the position's origin on, and whether more will come after them.
  uint64_t ready = stream ? stream->available() : sound.samples.size() / static_cast<size_t>(stride) - c.consumed;
  bool last = stream ? stream->ended() : true;
  auto frameAt = [&](uint64_t i) {
    return stream ? stream->frame(i) : sound.samples.data() + (c.consumed + i) * static_cast<size_t>(stride);
  };
  int f = 0;
  for (; f < frames; ++f) {
    uint64_t i = c.position >> 32;
    if (i + 1 >= ready && !last && stream) {
      // The frame after this one is not decoded yet: look again, then wait rather than guess.
      ready = stream->available();
      last = stream->ended();
      if (i + 1 >= ready && !last) {
        underrunFrames_ += static_cast<uint64_t>(frames - f);
        break;
      }
    }
    if (i >= ready) {
      c.done = true;
      break;
    }
    const int16_t* a = frameAt(i);
    const int16_t* b = i + 1 < ready ? frameAt(i + 1) : a;
    const uint32_t fraction = static_cast<uint32_t>(c.position);
    const int32_t left = interpolate(a[0], b[0], fraction);
    sum_[2 * f] += left;
    sum_[2 * f + 1] += stride >= 2 ? interpolate(a[1], b[1], fraction) : left;
    c.position += c.step;
  }
  if ((c.position >> 32) >= ready && last) c.done = true;
  // Frames wholly behind the position are handed back, so the decoder may fill their room.
  const uint64_t behind = std::min(c.position >> 32, ready);
  if (stream) stream->consume(behind);
  c.consumed += behind;
  c.position -= behind << 32;
  return f;
}

void AudioMixer::mix(int16_t* out, int frames) {
  // Sums in 32 bits and clips once, so that channels cancelling each other never clip on the way.
  sum_.assign(static_cast<size_t>(frames) * 2, 0);  // keeps its capacity: no allocation after the first call
  for (Channel& c : active_) {
    if (c.done) continue;
    // A paused channel takes its seek too, so that its decoder can fill the ring meanwhile.
    const bool there = followSeek(c);
    if (c.paused || !there) continue;
    if (!c.sounded) {
      c.sounded = true;
      if (onFirstFrames) onFirstFrames(c.id, c.requestedAt);
    }
    const uint64_t sourceStart = (c.consumed << 32) + c.position;
    const int carried = mixChannel(c, frames);
    if (carried > 0) remember(c, sourceStart, carried);
    if (c.done) c.doneAtDevice = deviceFrames_ + static_cast<uint64_t>(carried);
  }
  deviceFrames_ += static_cast<uint64_t>(frames);
  auto clip = [this](int32_t v) {
    return static_cast<int16_t>(std::clamp<int64_t>((static_cast<int64_t>(v) * volume_) >> 16, -32768, 32767));
  };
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
