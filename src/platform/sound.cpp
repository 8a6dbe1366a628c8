#include "platform/sound.h"

#include "platform/backend.h"
#include "platform/ogg_decode.h"
#include "platform/startup_log.h"

SoundPtr loadSound(const std::string& path, int /*flags: 0 plays once, the only use*/) {
  // The music is the first thing loaded once the images and the palette are made.
  noteStartupMoment("done");
  std::optional<Sound> sound = decodeOggVorbisFile(path);
  if (!sound) return nullptr;
  return std::make_shared<const Sound>(std::move(*sound));
}

ChannelId playSound(const SoundPtr& sound) { return backend().startChannel(sound, false); }
ChannelId cueSound(const SoundPtr& sound) { return backend().startChannel(sound, true); }
void resumeChannel(ChannelId channel) { backend().resumeChannel(channel); }
