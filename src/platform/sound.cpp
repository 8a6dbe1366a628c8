#include "platform/sound.h"

#include "platform/backend.h"
#include "platform/ogg_decode.h"

SoundPtr loadSound(const std::string& path, int /*flags: 0 plays once, the only use*/) {
  std::optional<Sound> sound = decodeOggVorbisFile(path);
  if (!sound) return nullptr;
  return std::make_shared<const Sound>(std::move(*sound));
}

ChannelId playSound(const SoundPtr& sound) { return backend().startChannel(sound, false); }
ChannelId cueSound(const SoundPtr& sound) { return backend().startChannel(sound, true); }
void resumeChannel(ChannelId channel) { backend().resumeChannel(channel); }
