// Decoders picked by content: each format decodes to its length and signal, more channels mix
// down to stereo with the centre kept, and damaged files stop where the damage is.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "app/program_files.h"
#include "audio/audio_format.h"
#include "audio/decoder.h"
#include "platform/ogg_encode.h"
#include "support/bad_songs.h"

namespace {
constexpr double pi = 3.14159265358979323846;

// sample(channel, frame) of the fixtures: a 440 Hz sine of amplitude 0.5 on the given channels.
float sineOn(int channel, long frame, int rate, std::vector<int> loud) {
  if (std::find(loud.begin(), loud.end(), channel) == loud.end()) return 0;
  return 0.5f * static_cast<float>(std::sin(2 * pi * 440 * static_cast<double>(frame) / rate));
}

// Writes a fixture with libsndfile; false when this libsndfile cannot write the format.
bool writeSndfile(const std::string& path, int format, int rate, int channels, long frames, std::vector<int> loud) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) return false;
  std::vector<float> samples(static_cast<size_t>(frames) * channels);
  for (long i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) samples[static_cast<size_t>(i) * channels + c] = sineOn(c, i, rate, loud);
  }
  sf_writef_float(file, samples.data(), frames);
  sf_close(file);
  return true;
}

struct Decoded {
  std::vector<float> samples;
  bool damaged = false;
};

Decoded readAll(Decoder& decoder) {
  Decoded out;
  std::vector<float> chunk(1000 * static_cast<size_t>(decoder.channels()));
  for (;;) {
    long n = decoder.read(chunk.data(), 1000);
    if (n < 0) out.damaged = true;
    if (n <= 0) return out;
    out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + n * decoder.channels());
  }
}

double rms(const std::vector<float>& samples, int channels, int channel) {
  double sum = 0;
  const size_t frames = samples.size() / channels;
  for (size_t i = 0; i < frames; ++i) sum += samples[i * channels + channel] * samples[i * channels + channel];
  return frames ? std::sqrt(sum / frames) : 0;
}

struct FormatCase {
  const char* name;
  AudioFormat format;
  int sndfileFormat;  // 0: Ogg Vorbis, made with libvorbisenc
  int rate, channels;
  long frames;
  int playedChannels;
  long lengthSlack;  // frames a lossy codec may add or drop at the ends
  double rmsSlack;
};

const FormatCase formatCases[] = {
    {"WAV mono 8 kHz", AudioFormat::wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 4000, 1, 0, 0.001},
    {"WAV stereo 96 kHz", AudioFormat::wav, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 96000, 2, 48000, 2, 0, 0.001},
    {"FLAC stereo 192 kHz", AudioFormat::flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 192000, 2, 96000, 2, 0, 0.001},
    {"FLAC mono 44.1 kHz", AudioFormat::flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, 22050, 1, 0, 0.001},
    {"Opus stereo 48 kHz", AudioFormat::oggOpus, SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 2, 24000, 2, 960, 0.03},
    {"MP3 stereo 44.1 kHz", AudioFormat::mp3, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 2, 22050, 2, 2 * 1152,
     0.03},
    {"Ogg Vorbis mono 22.05 kHz", AudioFormat::oggVorbis, 0, 22050, 1, 11025, 1, 0, 0.02},
};

// Each case written to its own file in a scratch folder, under a name that says nothing.
std::string makeFixture(const FormatCase& c, const std::string& path, std::vector<int> loud = {0, 1}) {
  if (c.sndfileFormat == 0) {
    writeFile(path, oggtest::encode(c.rate, c.channels, c.frames,
                                    [&](int ch, long i) { return sineOn(ch, i, c.rate, loud); }));
    return path;
  }
  return writeSndfile(path, c.sndfileFormat, c.rate, c.channels, c.frames, loud) ? path : "";
}
}  // namespace

TEST(Decoder, EachFormatIsToldByContentAndDecodesToItsLengthAndSignal) {
  ScratchFolder folder;
  for (const FormatCase& c : formatCases) {
    SCOPED_TRACE(c.name);
    const std::string path = makeFixture(c, folder / "song");
    ASSERT_FALSE(path.empty()) << "libsndfile cannot write this format";
    EXPECT_EQ(audioFormatOfFile(path), c.format);
    OpenedDecoder opened = openDecoder(path);
    ASSERT_TRUE(opened.decoder) << opened.error;
    Decoder& decoder = *opened.decoder;
    EXPECT_EQ(decoder.rate(), c.rate);
    ASSERT_EQ(decoder.channels(), c.playedChannels);
    Decoded decoded = readAll(decoder);
    EXPECT_FALSE(decoded.damaged);
    const long frames = static_cast<long>(decoded.samples.size()) / c.playedChannels;
    EXPECT_NEAR(frames, c.frames, c.lengthSlack);
    for (int ch = 0; ch < c.playedChannels; ++ch) EXPECT_NEAR(rms(decoded.samples, c.playedChannels, ch), 0.3536, c.rmsSlack);
    if (c.rmsSlack < 0.01) {
      // Lossless: the very samples, up to the 16-bit step.
      for (long i = 0; i < frames; i += 97) {
        EXPECT_NEAR(decoded.samples[static_cast<size_t>(i) * c.playedChannels], sineOn(0, i, c.rate, {0}), 1.0 / 16384);
      }
    }
  }
}

// Every decoder goes to a frame: what is left to read from there is the rest of the song.
TEST(Decoder, EachFormatSeeksToAFrame) {
  ScratchFolder folder;
  for (const FormatCase& c : formatCases) {
    SCOPED_TRACE(c.name);
    const std::string path = makeFixture(c, folder / "song");
    ASSERT_FALSE(path.empty());
    OpenedDecoder opened = openDecoder(path);
    ASSERT_TRUE(opened.decoder) << opened.error;
    ASSERT_TRUE(opened.decoder->seek(c.frames / 2));
    const Decoded rest = readAll(*opened.decoder);
    EXPECT_FALSE(rest.damaged);
    EXPECT_NEAR(static_cast<long>(rest.samples.size()) / c.playedChannels, c.frames - c.frames / 2, c.lengthSlack + 1);
  }
}

// MPEG audio in a WAVE file (format tag 0x55) is read as the MP3 it is, by the same quiet decoder.
TEST(Decoder, Mp3InAWavFileIsReadAsTheMp3ItIs) {
  ScratchFolder folder;
  ASSERT_TRUE(writeSndfile(folder / "song.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 2, 22050, {0, 1}));
  const Bytes mp3 = readFile(folder / "song.mp3");
  Bytes wav;
  auto put = [&](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) wav.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  auto text = [&](const char* t) { wav.insert(wav.end(), t, t + 4); };
  text("RIFF");
  put(static_cast<uint32_t>(4 + 8 + 16 + 8 + mp3.size()), 4);
  text("WAVE");
  text("fmt ");
  put(16, 4);
  for (uint32_t field : {0x55u, 2u}) put(field, 2);  // MPEG layer III, two channels
  for (uint32_t field : {44100u, 16000u}) put(field, 4);
  for (uint32_t field : {1u, 0u}) put(field, 2);
  text("data");
  put(static_cast<uint32_t>(mp3.size()), 4);
  wav.insert(wav.end(), mp3.begin(), mp3.end());
  writeFile(folder / "song", wav);

  EXPECT_EQ(audioFormatOfFile(folder / "song"), AudioFormat::mp3);
  testing::internal::CaptureStderr();
  OpenedDecoder opened = openDecoder(folder / "song");
  ASSERT_TRUE(opened.decoder) << opened.error;
  const Decoded decoded = readAll(*opened.decoder);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(decoded.damaged);
  EXPECT_NEAR(static_cast<long>(decoded.samples.size() / 2), 22050, 2 * 1152);
  EXPECT_NEAR(rms(decoded.samples, 2, 0), 0.3536, 0.03);
}

TEST(Decoder, MoreChannelsMixDownToStereoKeepingTheCentre) {
  ScratchFolder folder;
  // Only the centre sounds; each format stores it in its own place (WAVE: third, Vorbis: second).
  struct Case {
    const char* name;
    FormatCase format;
    int centre;
  } cases[] = {
      {"5.1 FLAC", {"", AudioFormat::flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 6, 4800, 2, 0, 0}, 2},
      {"5.1 Ogg Vorbis", {"", AudioFormat::oggVorbis, 0, 48000, 6, 4800, 2, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = makeFixture(c.format, folder / "surround", {c.centre});
    OpenedDecoder opened = openDecoder(path);
    ASSERT_TRUE(opened.decoder) << opened.error;
    ASSERT_EQ(opened.decoder->channels(), 2);
    Decoded decoded = readAll(*opened.decoder);
    // -3 dB into each side, scaled by the side's coefficients (front 1, centre and surround 0.7071).
    const double expected = 0.3536 * 0.7071 / (1 + 2 * 0.7071);
    EXPECT_NEAR(rms(decoded.samples, 2, 0), expected, 0.01);
    EXPECT_NEAR(rms(decoded.samples, 2, 1), expected, 0.01);
  }
}

TEST(Decoder, WhatCannotBePlayedIsRefusedAtOnce) {
  ScratchFolder folder;
  writeFile("text", {'n', 'o', ' ', 's', 'o', 'n', 'g'});
  writeFile("empty", {});
  std::filesystem::create_directories("folder.flac");
  ASSERT_EQ(mkfifo((folder / "fifo.wav").c_str(), 0600), 0);  // nothing ever writes to it
  for (const char* name : {"text", "empty", "folder.flac", "fifo.wav", "missing.mp3"}) {
    SCOPED_TRACE(name);
    OpenedDecoder opened = openDecoder(folder / name);
    EXPECT_FALSE(opened.decoder);
    EXPECT_FALSE(opened.error.empty());
  }
}

TEST(Decoder, DamagedFilesStopAtTheDamage) {
  ScratchFolder folder;
  for (const FormatCase& c : formatCases) {
    SCOPED_TRACE(c.name);
    const std::string path = makeFixture(c, folder / "song");
    Bytes bytes = readFile(path);
    // Cut short: refused (these fixtures are short enough for a cut to reach into the headers),
    // or played up to the cut and then told.
    writeFile(path, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2)));
    OpenedDecoder cut = openDecoder(path);
    if (cut.decoder) {
      Decoded decoded = readAll(*cut.decoder);
      EXPECT_LT(decoded.samples.size() / c.playedChannels, static_cast<size_t>(c.frames) * 3 / 4);
      EXPECT_TRUE(decoded.damaged || c.format == AudioFormat::mp3 || c.format == AudioFormat::wav)
          << "a cut that a format can notice is told";
    }
  }
  // A song cut after its headers plays up to the cut, Ogg Vorbis as much as the others.
  for (const auto& [name, bytes, rate] : {std::tuple{"Ogg Vorbis", badsongs::cutVorbis(), 22050},
                                          std::tuple{"Ogg Opus", badsongs::cutOpus(), 48000}}) {
    SCOPED_TRACE(name);
    writeFile(folder / "cut", bytes);
    OpenedDecoder cut = openDecoder(folder / "cut");
    ASSERT_TRUE(cut.decoder) << cut.error;
    Decoded decoded = readAll(*cut.decoder);
    EXPECT_TRUE(decoded.damaged);
    EXPECT_GT(decoded.samples.size(), static_cast<size_t>(rate) / 2) << "more than half a second of the song plays";
  }
}

// The reason a file cannot be played is the real one, and the libraries say nothing of their own.
TEST(Decoder, WhyAFileCannotBePlayed) {
  ScratchFolder folder;
  badsongs::makeSymlinkLoop(folder / "loop");
  writeFile("tag", badsongs::tagOnlyMp3());
  writeFile("rate0", badsongs::wavWithRateZero());
  writeFile("empty", {});
  writeFile("junk", badsongs::mp3WithJunk());
  writeFile("mpeg.wav", badsongs::wavSayingMpeg());
  std::filesystem::create_directory("folder.flac");
  struct Case {
    const char* name;
    const char* reason;
  } cases[] = {
      {"loop", "Too many levels of symbolic links"},
      {"tag", "no MP3 audio in the file"},
      {"rate0", "the header gives no sample rate, channel count or format"},
      {"mpeg.wav", "no MP3 audio in the file"},
      {"empty", "the file is empty"},
      {"missing", "No such file or directory"},
      {"folder.flac", "it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    EXPECT_EQ(openDecoder(folder / c.name).error, c.reason);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  testing::internal::CaptureStderr();
  OpenedDecoder junk = openDecoder(folder / "junk");
  ASSERT_TRUE(junk.decoder) << junk.error;
  const Decoded decoded = readAll(*junk.decoder);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "mpg123 keeps quiet";
  EXPECT_GT(decoded.samples.size(), 0u);
}
