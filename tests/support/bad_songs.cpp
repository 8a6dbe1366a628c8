/*
 * Builds songs in memory that are damaged or misdescribe themselves. Their bytes come about in two
 * ways: a header is put together by hand and followed by zeros, or a sine is really encoded and
 * then cut or broken up. What libsndfile encodes passes through a scratch file, which is removed
 * before the bytes are returned. The rest prepares paths and a user for files that cannot be
 * opened.
 */
#include "support/bad_songs.h"

#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/ogg_encode.h"

namespace badsongs {
namespace {
// Lowest byte first, as RIFF wants it: 4036 in 4 bytes becomes C4 0F 00 00. `size` is at most 4,
// the width of `value`.
void appendLittle(Bytes& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void appendText(Bytes& bytes, const char* text) {
  for (; *text != 0; ++text) bytes.push_back(static_cast<uint8_t>(*text));
}

// A sine written by libsndfile into a scratch file and read back.
Bytes sndfileSine(int format, int rate, long frames) {
  const char* folder = std::getenv("TMPDIR");
  std::string name = std::string(folder != nullptr ? folder : "/tmp") + "/kalvora-bad-song-XXXXXX";
  // mkstemp writes the unique name over the X's in place, so `name` is the real path from here on.
  const int fd = mkstemp(name.data());
  if (fd < 0) return {};
  close(fd);
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = format;
  SNDFILE* file = sf_open(name.c_str(), SFM_WRITE, &info);
  Bytes bytes;
  if (file != nullptr) {
    std::vector<float> samples(static_cast<size_t>(frames));
    for (long i = 0; i < frames; ++i) samples[static_cast<size_t>(i)] = 0.5f * std::sin(2 * M_PI * 440 * i / rate);
    sf_writef_float(file, samples.data(), frames);
    // Closing completes the file, so it has to come before the bytes are read back.
    sf_close(file);
    std::FILE* in = std::fopen(name.c_str(), "rb");
    // `c` is an int so that a byte of 0xFF is not taken for EOF.
    for (int c; in != nullptr && (c = std::fgetc(in)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
    if (in != nullptr) std::fclose(in);
  }
  std::filesystem::remove(name);
  return bytes;
}

Bytes firstPart(Bytes bytes, size_t numerator, size_t denominator) {
  // Multiplied before dividing, as 2 / 3 alone would be 0 in whole numbers; 1000 bytes give 666.
  bytes.resize(bytes.size() * numerator / denominator);
  return bytes;
}

// A WAV header with the given format tag and rate, then 4000 bytes of zeros.
Bytes wavHeaderAndZeros(uint32_t formatTag, uint32_t rate) {
  Bytes bytes;
  const uint32_t dataBytes = 4000;
  appendText(bytes, "RIFF");
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk, 8 for the
  // data chunk's header, then the data.
  appendLittle(bytes, 36 + dataBytes, 4);
  appendText(bytes, "WAVEfmt ");
  appendLittle(bytes, 16, 4);
  appendLittle(bytes, formatTag, 2);
  appendLittle(bytes, 2, 2);  // two channels
  appendLittle(bytes, rate, 4);
  // Bytes per second: two channels of 2 bytes make 4 a frame, so 44100 Hz gives 176400.
  appendLittle(bytes, rate * 4, 4);
  appendLittle(bytes, 4, 2);
  appendLittle(bytes, 16, 2);
  appendText(bytes, "data");
  appendLittle(bytes, dataBytes, 4);
  bytes.resize(bytes.size() + dataBytes, 0);
  return bytes;
}
}  // namespace

Bytes tagOnlyMp3() {
  Bytes bytes;
  appendText(bytes, "ID3");
  for (uint8_t b : {4, 0, 0, 0, 0, 0, 10}) bytes.push_back(b);  // version 2.4, 10 bytes of tag
  bytes.resize(bytes.size() + 10 + 20, 0);                      // the tag's padding, then zeros
  return bytes;
}

Bytes wavWithRateZero() { return wavHeaderAndZeros(1, 0); }

Bytes wavSayingMpeg() { return wavHeaderAndZeros(0x55, 44100); }

Bytes mp3WithJunk() {
  Bytes song = sndfileSine(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 44100);
  const size_t middle = song.size() / 2;
  // The zeros are inserted, not written over the song, so all encoded bytes are still there on
  // both sides of them.
  song.insert(song.begin() + static_cast<long>(middle), 3000, 0);
  return song;
}

Bytes cutVorbis() { return firstPart(oggtest::encode(22050, 1, 10 * 22050, oggtest::sine(440, 22050)), 2, 3); }

Bytes cutOpus() { return firstPart(sndfileSine(SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 3 * 48000), 2, 3); }

void makeSymlinkLoop(const std::string& path) {
  // A link may be made before its target exists, which lets the first point at the second.
  std::filesystem::create_symlink(path + ".other", path);
  std::filesystem::create_symlink(path, path + ".other");
}

std::vector<std::string> unprivileged() {
  if (geteuid() != 0) return {};
  // setpriv wants to be told what becomes of the supplementary groups when the group changes;
  // clearing them drops root's.
  return {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
}
}  // namespace badsongs
