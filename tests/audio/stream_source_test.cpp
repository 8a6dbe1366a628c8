// A streamed song reaches the device sample for sample as the same song decoded whole did.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "audio/audio_mixer.h"
#include "audio/ogg_decode.h"
#include "audio/vorbis_decoder.h"
#include "platform/ogg_encode.h"

namespace {
std::vector<int16_t> mixAll(AudioMixer& mixer, ChannelId channel, const StreamSource* stream) {
  std::vector<int16_t> heard;
  std::vector<int16_t> buffer(2 * 511);
  while (!mixer.finished(channel)) {
    // Waits for the decoder as a device with a generous read-ahead never has to.
    while (stream != nullptr && stream->available() < 1024 && !stream->ended()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    mixer.mix(buffer.data(), 511);  // an odd size, so calls end between source frames
    heard.insert(heard.end(), buffer.begin(), buffer.end());
  }
  return heard;
}
}  // namespace

TEST(StreamSource, StreamedSongSoundsAsTheSongDecodedWhole) {
  for (int channels : {1, 2}) {
    SCOPED_TRACE(channels);
    // Five seconds through a ring of under half a second, resampled from 44.1 to 48 kHz.
    const std::vector<uint8_t> bytes = oggtest::encode(44100, channels, 5 * 44100, oggtest::sine(330, 44100));
    auto whole = std::make_shared<Sound>(*decodeOggVorbis(bytes.data(), bytes.size()));
    auto streamed = std::make_shared<Sound>();
    streamed->stream = StreamSource::start(openVorbisMemory(bytes.data(), bytes.size()), 16384);
    ASSERT_TRUE(streamed->stream);
    streamed->rate = streamed->stream->rate();
    streamed->channels = streamed->stream->channels();
    EXPECT_EQ(streamed->lengthFrames(), 5 * 44100);

    AudioMixer fromMemory(48000, 2), fromStream(48000, 2);
    const std::vector<int16_t> expected = mixAll(fromMemory, fromMemory.start(whole, false), nullptr);
    const std::vector<int16_t> heard = mixAll(fromStream, fromStream.start(streamed, false), streamed->stream.get());
    EXPECT_EQ(fromStream.underrunFrames(), 0u);
    ASSERT_EQ(heard.size(), expected.size());
    EXPECT_TRUE(heard == expected);
    // A streamed sound plays once: a second channel of it stays silent.
    EXPECT_TRUE(fromStream.finished(fromStream.start(streamed, false)));
  }
}
