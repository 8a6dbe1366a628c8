// The desktop's audio output through SDL's disk driver, which writes what a sound card would
// play into a file, at a sound card's pace: the samples must arrive there unchanged and in time order.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/audio_output.h"
#include "support/scratch_dir.h"

namespace {

// Points SDL's audio at a driver for the life of the object.
class AudioDriver {
 public:
  AudioDriver(const char* driver, const std::string& file) {
    setenv("SDL_AUDIODRIVER", driver, 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  }
  ~AudioDriver() {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
  }
};

SoundPtr ramp(int frames) {
  auto s = std::make_shared<Sound>();
  s->rate = 22050;
  s->channels = 2;
  for (int i = 0; i < frames; ++i) {
    s->samples.push_back(static_cast<int16_t>(i + 1));
    s->samples.push_back(static_cast<int16_t>(-(i + 1)));
  }
  return s;
}

std::vector<int16_t> deviceOutput(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// The output with the silence before the first sound cut off.
std::vector<int16_t> fromFirstSound(std::vector<int16_t> samples) {
  auto first = std::find_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; });
  return {first, samples.end()};
}

// Polls, for as long as a machine however busy could need.
void waitUntilFinished(AudioOutput& out, ChannelId channel) {
  for (int i = 0; i < 5000 && !out.finished(channel); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

TEST(AudioOutput, PlaysAChannelUnchangedAtTheSongsRate) {
  ScratchDir dir;
  std::string file = dir / "device.raw";
  AudioDriver driver("disk", file);
  AudioOutput out;
  SoundPtr song = ramp(3000);
  ChannelId channel = out.start(song, false);
  ASSERT_FALSE(out.silent());
  EXPECT_EQ(out.deviceSpec().freq, 22050) << "the device is opened at the first song's rate";
  // Waits for the channel's end, then for as many frames again, rather than for a fixed time: on a
  // busy machine the disk driver can fall behind a sleep, and closing early would cut the song off.
  waitUntilFinished(out, channel);
  ASSERT_TRUE(out.finished(channel));
  const uint64_t handedAtEnd = out.framesHanded();
  for (int i = 0; i < 5000 && out.framesHanded() < handedAtEnd + 3000; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  out.close();
  std::vector<int16_t> played = fromFirstSound(deviceOutput(file));
  ASSERT_GE(played.size(), song->samples.size());
  EXPECT_TRUE(std::equal(song->samples.begin(), song->samples.end(), played.begin()));
  EXPECT_TRUE(std::all_of(played.begin() + song->samples.size(), played.end(), [](int16_t s) { return s == 0; }))
      << "silence after the end: a channel plays once";
}

TEST(AudioOutput, CuedChannelWaitsForResumeWhileOthersPlay) {
  ScratchDir dir;
  std::string file = dir / "device.raw";
  AudioDriver driver("disk", file);
  AudioOutput out;
  SoundPtr song = ramp(500);
  ChannelId cued = out.start(song, true);
  // The device has run (and written silence) before the channel is resumed, however busy the machine.
  for (int i = 0; i < 5000 && out.framesHanded() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_GT(out.framesHanded(), 0u);
  EXPECT_LT(out.lastLatencyMs(), 0) << "nothing has sounded yet";
  out.resume(cued);
  waitUntilFinished(out, cued);
  ASSERT_TRUE(out.finished(cued));
  out.close();
  std::vector<int16_t> all = deviceOutput(file);
  std::vector<int16_t> played = fromFirstSound(all);
  EXPECT_GT(all.size() - played.size(), 0u) << "silence while cued";
  ASSERT_GE(played.size(), song->samples.size());
  EXPECT_TRUE(std::equal(song->samples.begin(), song->samples.end(), played.begin()));
}

TEST(AudioOutput, WithoutADevicePlaysSilentlyAndStillHandsOutChannels) {
  ScratchDir dir;
  AudioDriver driver("no-such-driver", dir / "unused.raw");
  AudioOutput out;
  testing::internal::CaptureStderr();
  ChannelId a = out.start(ramp(10), false);
  ChannelId b = out.start(ramp(10), true);
  out.resume(b);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(out.silent());
  EXPECT_NE(a, b);
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "said once: " << said;
  EXPECT_NE(said.find("playing silently"), std::string::npos) << said;
}
