// loadSound: Ogg Vorbis files streamed as 16-bit PCM, and null for anything that cannot play.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/sound_samples.h"
#include "audio/ogg_decode.h"
#include "platform/sound.h"
#include "platform/ogg_encode.h"
#include "support/scratch_dir.h"

namespace {

// Writes the bytes and hands back the full path, ready for loadSound.
std::string writeFile(const ScratchDir& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = dir / name;
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before a
  // caller opens the path. Binary mode keeps bytes equal to a newline from being translated on
  // Windows.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<std::streamsize>(bytes.size()));
  return path;
}

// Root mean square of one channel, on a scale where full level is 1. Samples are interleaved, so
// frame 3 of channel 1 in a stereo sound is at 3 * 2 + 1 = 7.
double rms(const std::vector<int16_t>& samples, int channels, int channel) {
  double sum = 0;
  size_t frames = samples.size() / channels;
  for (size_t i = 0; i < frames; ++i) {
    double v = samples[i * channels + channel] / 32768.0;
    sum += v * v;
  }
  // No frames give 0 instead of a division by zero.
  return frames ? std::sqrt(sum / frames) : 0;
}
double rms(const Sound& s, int channel) { return rms(s.samples, s.channels, channel); }

// One second of a stereo 440 Hz sine, encoded on the first call and kept for later ones. The
// reference is const, so a test that wants damaged bytes has to copy them first.
const std::vector<uint8_t>& stereoSong() {
  static const std::vector<uint8_t> bytes = oggtest::encode(44100, 2, 44100, oggtest::sine(440, 44100));
  return bytes;
}

// Searches backwards for "OggS", the mark that opens each Ogg page, and gives the offset of the
// last one. The input must hold at least four bytes, since the search starts at size - 4, the last
// place where the mark fits.
size_t lastPageStart(const std::vector<uint8_t>& bytes) {
  for (size_t i = bytes.size() - 4; i > 0; --i)
    if (std::equal(bytes.begin() + i, bytes.begin() + i + 4, "OggS")) return i;
  return 0;
}

}  // namespace

// fileChannels is what gets encoded and channels what the loaded sound must have. They differ for
// six channels, which are mixed down to two.
struct LayoutCase {
  int rate, fileChannels;
  long frames;
  int channels;
};

class DecodesLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DecodesLayout, KeepsRateAndLengthAndTheSignal) {
  const LayoutCase& c = GetParam();
  auto bytes = oggtest::encode(c.rate, c.fileChannels, c.frames, oggtest::sine(440, c.rate));
  ScratchDir dir;
  std::string path = writeFile(dir, "layout.ogg", bytes);
  SoundPtr sound = loadSound(path, 0);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->path, path);
  EXPECT_EQ(sound->rate, c.rate);
  EXPECT_EQ(sound->channels, c.channels);
  EXPECT_EQ(sound->lengthFrames(), c.frames);
  const std::vector<int16_t> samples = samplesOf(*sound);
  ASSERT_EQ(samples.size(), static_cast<size_t>(c.frames) * c.channels);
  // Reading through the stream must give the same samples, bit for bit, as decoding the file in
  // one go. Compared as a bool, so a failure does not print the samples.
  EXPECT_TRUE(samples == decodeOggVorbisFile(path)->samples) << "streamed as decoded whole";
  // A sine of amplitude 0.5 has an RMS of 0.354; a lossy codec keeps it close.
  // The same sine on every channel: a mix-down's scaled coefficients add up to the same sine.
  for (int ch = 0; ch < c.channels; ++ch) EXPECT_NEAR(rms(samples, c.channels, ch), 0.354, 0.02) << "channel " << ch;
}

// 3001 frames is no multiple of a Vorbis block, whose sizes are powers of two, so that case fails
// if the length is rounded to whole blocks.
INSTANTIATE_TEST_SUITE_P(Sound, DecodesLayout,
                         ::testing::Values(LayoutCase{44100, 1, 22050, 1}, LayoutCase{48000, 2, 48000, 2},
                                           LayoutCase{22050, 2, 3001, 2}, LayoutCase{32000, 6, 8000, 2}));

TEST(Sound, ThreeChannelFileKeepsItsCentreOnBothSides) {
  // Vorbis orders three channels left, centre, right: only the centre carries sound here. It
  // reaches each side at -3 dB, scaled by 1 / (1 + 0.7071) so that left plus centre never clips.
  auto bytes = oggtest::encode(44100, 3, 11025, [](int channel, long frame) {
    // A step of 0.06 radians a frame is about 421 Hz at 44100 frames a second.
    return channel == 1 ? 0.5f * static_cast<float>(std::sin(frame * 0.06)) : 0.0f;
  });
  auto sound = decodeOggVorbis(bytes.data(), bytes.size());
  ASSERT_TRUE(sound.has_value());
  ASSERT_EQ(sound->channels, 2);
  // 0.354 * 0.7071 / 1.7071 is about 0.147. A centre copied at full level would give 0.354 and a
  // dropped one 0, both far outside the tolerance.
  EXPECT_NEAR(rms(*sound, 0), 0.354 * 0.7071 / 1.7071, 0.01);
  EXPECT_NEAR(rms(*sound, 1), 0.354 * 0.7071 / 1.7071, 0.01);
}

TEST(Sound, StereoFileStaysStereoWithEachSideItsOwn) {
  auto bytes = oggtest::encode(44100, 2, 11025, [](int channel, long frame) {
    return channel == 0 ? 0.5f * static_cast<float>(std::sin(frame * 0.06)) : 0.0f;
  });
  auto sound = decodeOggVorbis(bytes.data(), bytes.size());
  ASSERT_TRUE(sound.has_value());
  // The left side should come near 0.354 and the right near silence. The limits leave room for
  // coding loss but not for a mix of the two sides, which would lift the right one.
  EXPECT_GT(rms(*sound, 0), 0.3);
  EXPECT_LT(rms(*sound, 1), 0.01);
}

struct BadFile {
  const char* name;
  std::vector<uint8_t> bytes;
};

TEST(Sound, AnythingThatCannotStartPlayingGivesNull) {
  const auto& good = stereoSong();
  // The first keep bytes of the good song; keep must not exceed its size.
  auto cut = [&](size_t keep) { return std::vector<uint8_t>(good.begin(), good.begin() + keep); };
  // XOR with a value other than zero changes each of the 16 bytes for certain, whatever they held.
  // The range from at to at + 16 must lie within the song.
  auto flipped = [&](size_t at) {
    auto bytes = good;
    for (size_t i = at; i < at + 16; ++i) bytes[i] ^= 0x5A;
    return bytes;
  };
  std::string text = "This is not an Ogg file.\n";
  // The cut files begin with intact data, yet a missing end is enough for null, even when it is
  // ten bytes. Offset 40 lies in the first Vorbis header: the Ogg page header takes 28 bytes and
  // the identification packet the 30 after it.
  const std::vector<BadFile> cases = {
      {"empty", {}},
      {"text", std::vector<uint8_t>(text.begin(), text.end())},
      {"headers only", cut(4000)},
      {"cut in half", cut(good.size() / 2)},
      {"last bytes missing", cut(good.size() - 10)},
      {"last page missing", cut(lastPageStart(good))},
      {"damaged headers", flipped(40)},
  };
  ScratchDir dir;
  for (const BadFile& c : cases) {
    // Each case overwrites the same file, since opening it for writing empties it first.
    EXPECT_EQ(loadSound(writeFile(dir, "bad.ogg", c.bytes), 0), nullptr) << c.name;
  }
  EXPECT_EQ(loadSound(dir / "no_such_file.ogg", 0), nullptr);
  EXPECT_EQ(loadSound(dir.path().string(), 0), nullptr) << "a folder";
  // and the untouched song still loads
  EXPECT_NE(loadSound(writeFile(dir, "good.ogg", good), 0), nullptr);
}

TEST(Sound, FileDamagedInTheMiddlePlaysUpToTheDamageAndSaysSo) {
  // Long enough that its middle lies well inside the audio pages, past the headers.
  std::vector<uint8_t> bytes = oggtest::encode(44100, 2, 10 * 44100, oggtest::sine(440, 44100));
  // Ten seconds are encoded, so the damage lies roughly five seconds in.
  for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 16; ++i) bytes[i] ^= 0x5A;
  ScratchDir dir;
  SoundPtr sound = loadSound(writeFile(dir, "damaged.ogg", bytes), 0);
  ASSERT_NE(sound, nullptr);
  // Stops the test here if there is no stream, because the next lines dereference it.
  ASSERT_TRUE(sound->stream);
  // The stream has to be drained before damaged() is asked: the damage sits in the middle, and
  // reading must first get there.
  const std::vector<int16_t> samples = drainStream(*sound->stream);
  EXPECT_TRUE(sound->stream->damaged());
  // Samples count both channels, so the lower limit is 4096 frames and the upper one seven of the
  // ten seconds. That brackets an end near the middle without fixing the exact block at which it
  // falls.
  EXPECT_GT(samples.size(), 2u * 4096) << "the part before the damage plays";
  EXPECT_LT(samples.size(), 2u * 7 * 44100) << "nothing after it";
}
