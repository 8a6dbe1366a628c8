// Placeholder: decoding with libvorbisfile replaces this.
#include "platform/sound.h"

#include "platform/backend.h"

SoundPtr loadSound(const std::string&, int) { return nullptr; }
ChannelId playSound(const SoundPtr& sound) { return backend().startChannel(sound, false); }
ChannelId cueSound(const SoundPtr& sound) { return backend().startChannel(sound, true); }
void resumeChannel(ChannelId channel) { backend().resumeChannel(channel); }
