// The desktop's mixer: channels summed into the device's rate and channel count.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "audio/audio_mixer.h"

namespace {

SoundPtr makeSound(int rate, int channels, std::vector<int16_t> samples) {
  auto s = std::make_shared<Sound>();
  s->rate = rate;
  s->channels = channels;
  s->samples = std::move(samples);
  return s;
}

std::vector<int16_t> mixFrames(AudioMixer& mixer, int frames, int deviceChannels) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * deviceChannels, 12345);
  mixer.mix(out.data(), frames);
  return out;
}

}  // namespace

struct LayoutCase {
  const char* name;
  int soundChannels;
  std::vector<int16_t> sound;  // two frames
  int deviceChannels;
  std::vector<int16_t> expected;  // the two frames, then one of silence
};

TEST(AudioMixer, FitsEverySoundLayoutToTheDevice) {
  const std::vector<LayoutCase> cases = {
      {"mono to stereo", 1, {100, -200}, 2, {100, 100, -200, -200, 0, 0}},
      {"stereo to stereo", 2, {100, 300, -5, 7}, 2, {100, 300, -5, 7, 0, 0}},
      {"stereo to mono", 2, {100, 300, -5, 7}, 1, {200, 1, 0}},
      {"mono to mono", 1, {100, -200}, 1, {100, -200, 0}},
      {"stereo to 5.1", 2, {100, 300, -5, 7}, 6, {100, 300, 0, 0, 0, 0, -5, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const LayoutCase& c : cases) {
    AudioMixer mixer(44100, c.deviceChannels);
    mixer.start(makeSound(44100, c.soundChannels, c.sound), false);
    EXPECT_EQ(mixFrames(mixer, 3, c.deviceChannels), c.expected) << c.name;
    EXPECT_EQ(mixer.playingCount(), 0) << c.name << ": a channel ends with its sound";
  }
}

TEST(AudioMixer, ResamplesLinearlyAndKeepsThePlaceAcrossCalls) {
  // A ramp at half the device rate lands on the midpoints; at one and a half times it skips.
  AudioMixer up(44100, 1);
  up.start(makeSound(22050, 1, {0, 100, 200, 300}), false);
  std::vector<int16_t> heard;
  for (int call = 0; call < 3; ++call) {
    auto part = mixFrames(up, 3, 1);  // odd-sized calls, as a device may ask
    heard.insert(heard.end(), part.begin(), part.end());
  }
  EXPECT_EQ(heard, (std::vector<int16_t>{0, 50, 100, 150, 200, 250, 300, 300, 0}));

  AudioMixer down(32000, 1);
  down.start(makeSound(48000, 1, {0, 300, 600, 900, 1200, 1500, 1800, 2100}), false);
  EXPECT_EQ(mixFrames(down, 7, 1), (std::vector<int16_t>{0, 450, 900, 1350, 1800, 2100, 0}));
}

TEST(AudioMixer, SumsChannelsAndClipsOnlyTheSum) {
  AudioMixer mixer(8000, 1);
  mixer.start(makeSound(8000, 1, {30000, 30000, -30000}), false);
  mixer.start(makeSound(8000, 1, {10000, 10000, -10000}), false);
  mixer.start(makeSound(8000, 1, {-10000}), false);
  EXPECT_EQ(mixFrames(mixer, 4, 1), (std::vector<int16_t>{30000, 32767, -32768, 0}));
}

TEST(AudioMixer, PausedChannelWaitsForResumeAndReportsItsFirstFramesOnce) {
  AudioMixer mixer(8000, 1);
  std::vector<std::pair<ChannelId, uint64_t>> firsts;
  mixer.onFirstFrames = [&](ChannelId id, uint64_t at) { firsts.push_back({id, at}); };
  ChannelId cued = mixer.start(makeSound(8000, 1, {1, 2, 3, 4}), true, 10);
  EXPECT_EQ(mixFrames(mixer, 2, 1), (std::vector<int16_t>{0, 0}));
  EXPECT_TRUE(firsts.empty());
  EXPECT_FALSE(mixer.resume(cued + 7, 0)) << "no such channel";
  EXPECT_TRUE(mixer.resume(cued, 20));
  EXPECT_FALSE(mixer.resume(cued, 30)) << "already playing";
  EXPECT_EQ(mixFrames(mixer, 2, 1), (std::vector<int16_t>{1, 2}));
  EXPECT_EQ(mixFrames(mixer, 3, 1), (std::vector<int16_t>{3, 4, 0}));
  EXPECT_EQ(firsts, (std::vector<std::pair<ChannelId, uint64_t>>{{cued, 20}}));
}

TEST(AudioMixer, EmptyOrMissingSoundGivesASilentChannelOfItsOwn) {
  AudioMixer mixer(8000, 2);
  ChannelId a = mixer.start(nullptr, false);
  ChannelId b = mixer.start(makeSound(8000, 2, {}), true);
  EXPECT_NE(a, b);
  EXPECT_EQ(mixFrames(mixer, 1, 2), (std::vector<int16_t>{0, 0}));
}
