// Pausing, seeking and the volume in the mixer, for a sound held in memory and for a streamed
// one, whose seek its decoding thread carries out while the mixer goes on without waiting.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "audio/audio_mixer.h"
#include "audio/decoder.h"
#include "platform/ogg_encode.h"
#include "support/drum_song.h"
#include "support/scratch_dir.h"

namespace {
constexpr int rate = 1000;  // one frame a millisecond

// Frame i of the sound is i (then wrapping): every frame names its own place.
std::vector<int16_t> ramp(int frames) {
  std::vector<int16_t> samples(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) samples[static_cast<size_t>(i)] = static_cast<int16_t>(i);
  return samples;
}

std::vector<int16_t> mix(AudioMixer& mixer, int frames) {
  std::vector<int16_t> out(static_cast<size_t>(frames));
  mixer.mix(out.data(), frames);
  return out;
}
}  // namespace

TEST(AudioSeek, PauseHoldsASeekMovesAndTheVolumeScalesASoundInMemory) {
  auto sound = std::make_shared<Sound>();
  sound->rate = rate;
  sound->channels = 1;
  sound->samples = ramp(3000);
  AudioMixer mixer(rate, 1);
  const ChannelId channel = mixer.start(sound, false);
  EXPECT_EQ(mix(mixer, 3), (std::vector<int16_t>{0, 1, 2}));

  EXPECT_TRUE(mixer.pause(channel));
  EXPECT_FALSE(mixer.pause(channel)) << "paused already";
  EXPECT_EQ(mix(mixer, 2), (std::vector<int16_t>{0, 0})) << "silent while paused";
  EXPECT_DOUBLE_EQ(mixer.heardAt(channel, mixer.deviceFrames()).ms, 3) << "held where it stopped";
  EXPECT_TRUE(mixer.resume(channel));
  EXPECT_EQ(mix(mixer, 2), (std::vector<int16_t>{3, 4})) << "on from there";

  EXPECT_EQ(mixer.seek(channel, 2000), 1u);
  EXPECT_EQ(mixer.heardAt(channel, mixer.deviceFrames()).seek, 0u) << "nothing from the new place heard yet";
  EXPECT_EQ(mix(mixer, 2), (std::vector<int16_t>{2000, 2001}));
  const AudioMixer::Hearing heard = mixer.heardAt(channel, mixer.deviceFrames() - 1);
  EXPECT_DOUBLE_EQ(heard.ms, 2001);
  EXPECT_EQ(heard.seek, 1u);
  EXPECT_EQ(mixer.seek(channel, -50), 2u);
  EXPECT_EQ(mix(mixer, 1), (std::vector<int16_t>{0})) << "before the start: the start";

  mixer.setVolume(0.5);
  EXPECT_EQ(mix(mixer, 2), (std::vector<int16_t>{0, 1}));
  mixer.seek(channel, 1000);
  EXPECT_EQ(mix(mixer, 2), (std::vector<int16_t>{500, 500})) << "1000 and 1001 at half";
  mixer.setVolume(0);
  EXPECT_EQ(mix(mixer, 1), (std::vector<int16_t>{0}));
  mixer.setVolume(1);

  EXPECT_EQ(mixer.seek(channel, 1e9), 4u) << "past the end: the end";
  mix(mixer, 2);
  EXPECT_TRUE(mixer.finished(channel));
  EXPECT_EQ(mixer.seek(channel, 0), 0u) << "an ended channel stays ended";
}

TEST(AudioSeek, AStreamedSongIsSoughtByItsDecoderWhileTheMixerGoesOn) {
  ScratchDir dir;
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {{"WAV through libsndfile", dir / "ramp.wav"}, {"Ogg Vorbis", dir / "tone.ogg"}};
  // 20 s, longer than the read-ahead, so that a seek on lands outside what is decoded.
  const int seconds = 20, fileRate = 8000;
  std::vector<float> samples(static_cast<size_t>(seconds * fileRate));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i % 8000) / 8000.0f - 0.5f;
  ASSERT_TRUE(writeWav(cases[0].file, samples, fileRate));
  {
    const std::vector<uint8_t> ogg = oggtest::encode(fileRate, 1, static_cast<long>(samples.size()),
                                                     [&](int, long frame) { return samples[static_cast<size_t>(frame)]; });
    std::FILE* out = std::fopen(cases[1].file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(ogg.data(), 1, ogg.size(), out);
    std::fclose(out);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // What the file holds at 15 s and after, read straight from a decoder of its own.
    OpenedDecoder straight = openDecoder(c.file);
    ASSERT_TRUE(straight.decoder);
    ASSERT_TRUE(straight.decoder->seek(15 * fileRate));
    std::vector<float> expected(64);
    ASSERT_EQ(straight.decoder->read(expected.data(), 64), 64);

    OpenedDecoder opened = openDecoder(c.file);
    ASSERT_TRUE(opened.decoder);
    auto sound = std::make_shared<Sound>();
    sound->stream = StreamSource::start(std::move(opened.decoder));
    ASSERT_TRUE(sound->stream);
    sound->rate = fileRate;
    sound->channels = 1;
    AudioMixer mixer(fileRate, 1);
    const ChannelId channel = mixer.start(sound, false);
    mix(mixer, 800);
    ASSERT_EQ(mixer.seek(channel, 15000), 1u);
    // The mixer is called as the audio thread calls it; it holds the channel silent until the
    // decoder is there, and never waits for it.
    std::vector<int16_t> out;
    for (int call = 0; call < 5000 && mixer.heardAt(channel, mixer.deviceFrames()).seek == 0; ++call) {
      out = mix(mixer, 64);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const AudioMixer::Hearing heard = mixer.heardAt(channel, mixer.deviceFrames());
    ASSERT_EQ(heard.seek, 1u) << "the seek was never taken";
    EXPECT_NEAR(heard.ms, 15000 + 64 / 8.0, 1e-6);
    for (size_t i = 0; i < 64; ++i) {
      ASSERT_NEAR(out[i] / 32768.0, expected[i], 2.0 / 32768) << "frame " << i << " after the seek";
    }
  }
}
