/*
 * Wraps a decoded stream in a Sound and hands playback to the backend, channel by channel.
 * Starting, holding, resuming or seeking a channel tells the backend first and the playback clock
 * after it, so that the picture keeps step with the sound. A cued channel stays unknown to the
 * clock until resumeChannel starts it.
 */
#include "platform/sound.h"

#include "audio/decoder.h"
#include "platform/backend.h"
#include "platform/playback_clock.h"

SoundPtr loadSong(const std::string& path, std::string& error) {
  OpenedDecoder opened = openDecoder(path);
  if (!opened.decoder) {
    error = opened.error;
    return nullptr;
  }
  std::shared_ptr<StreamSource> stream = StreamSource::start(std::move(opened.decoder));
  if (!stream) {
    error = "no sound could be decoded from it";
    return nullptr;
  }
  auto sound = std::make_shared<Sound>();
  sound->path = path;
  sound->rate = stream->rate();
  sound->channels = stream->channels();
  // Moved last: rate and channels are read through this pointer, which is null afterwards.
  sound->stream = std::move(stream);
  return sound;
}

SoundPtr loadSound(const std::string& path, int /*flags: 0 plays once, the only use*/) {
  std::string ignored;
  return loadSong(path, ignored);
}

ChannelId playSound(const SoundPtr& sound) {
  const ChannelId channel = backend().startChannel(sound, false);
  followChannel(channel);
  return channel;
}
ChannelId cueSound(const SoundPtr& sound) { return backend().startChannel(sound, true); }
void resumeChannel(ChannelId channel) {
  // Only a channel that starts here is followed: resuming after a pause goes on with the same one.
  const ChannelHearing before = channelHearing(channel);
  // Taken from a hearing read before the backend resumes, as ms may leave -1 once the channel
  // plays. A cued channel at -1 starts here; one paused at 1500 goes on.
  const bool starts = before.ms < 0 && !before.over;
  backend().resumeChannel(channel);
  if (starts) {
    followChannel(channel);
  } else {
    channelPaused(channel, false);
  }
}
void pauseChannel(ChannelId channel) {
  backend().pauseChannel(channel);
  channelPaused(channel, true);
}
bool seekChannel(ChannelId channel, double ms) {
  const uint64_t seek = backend().seekChannel(channel, ms);
  // 0 means no seek took place, so the clock is left alone.
  if (seek == 0) return false;
  channelSought(channel, ms, seek);
  return true;
}
void setOutputVolume(double volume) { backend().setOutputVolume(volume); }
void stopChannel(ChannelId channel) { backend().stopChannel(channel); }
bool channelFinished(ChannelId channel) { return backend().channelFinished(channel); }
ChannelHearing channelHearing(ChannelId channel) { return backend().channelHearing(channel); }
double channelHeardMs(ChannelId channel) { return backend().channelHearing(channel).ms; }
