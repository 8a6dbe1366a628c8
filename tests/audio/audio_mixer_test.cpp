// The desktop's mixer: channels summed into the device's rate and channel count.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/audio_mixer.h"
#include "audio/decoder.h"

namespace {

// Samples are interleaved, so a stereo frame takes two entries. The stream member is left alone,
// which makes this a sound held wholly in memory.
SoundPtr makeSound(int rate, int channels, std::vector<int16_t> samples) {
  auto s = std::make_shared<Sound>();
  s->rate = rate;
  s->channels = channels;
  s->samples = std::move(samples);
  return s;
}

// The buffer is filled with 12345 beforehand, so any sample the mixer fails to write shows up.
// Expected zeros therefore prove that silence was really written.
std::vector<int16_t> mixFrames(AudioMixer& mixer, int frames, int deviceChannels) {
  std::vector<int16_t> out(static_cast<size_t>(frames) * deviceChannels, 12345);
  mixer.mix(out.data(), frames);
  return out;
}

}  // namespace

// Both sample lists are interleaved by their own channel count: two 5.1 frames and one of silence
// make 18 expected values.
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
    // Asking for three frames of a two-frame sound also covers its end. Stereo goes to mono as the
    // average, (100 + 300) / 2 = 200 and (-5 + 7) / 2 = 1, while on 5.1 the channels after the
    // first two stay silent.
    EXPECT_EQ(mixFrames(mixer, 3, c.deviceChannels), c.expected) << c.name;
    EXPECT_EQ(mixer.playingCount(), 0) << c.name << ": a channel ends with its sound";
  }
}

TEST(AudioMixer, ResamplesLinearlyAndKeepsThePlaceAcrossCalls) {
  // A ramp at half the device rate lands on the midpoints; at one and a half times it skips.
  AudioMixer up(44100, 1);
  // Each device frame advances half a sound frame, so the calls begin at positions 0, 1.5 and 3. A
  // mixer that dropped the fraction between calls would miss the 150 that opens the second one.
  // Position 3.5 has no following frame to blend with and repeats the last value, 300.
  up.start(makeSound(22050, 1, {0, 100, 200, 300}), false);
  std::vector<int16_t> heard;
  for (int call = 0; call < 3; ++call) {
    auto part = mixFrames(up, 3, 1);  // odd-sized calls, as a device may ask
    heard.insert(heard.end(), part.begin(), part.end());
  }
  EXPECT_EQ(heard, (std::vector<int16_t>{0, 50, 100, 150, 200, 250, 300, 300, 0}));

  AudioMixer down(32000, 1);
  down.start(makeSound(48000, 1, {0, 300, 600, 900, 1200, 1500, 1800, 2100}), false);
  // The step is 1.5 sound frames: position 1.5 gives (300 + 600) / 2 = 450, position 7.5 holds the
  // last value 2100, and position 9 is past the end.
  EXPECT_EQ(mixFrames(down, 7, 1), (std::vector<int16_t>{0, 450, 900, 1350, 1800, 2100, 0}));
}

TEST(AudioMixer, SumsChannelsAndClipsOnlyTheSum) {
  AudioMixer mixer(8000, 1);
  mixer.start(makeSound(8000, 1, {30000, 30000, -30000}), false);
  mixer.start(makeSound(8000, 1, {10000, 10000, -10000}), false);
  mixer.start(makeSound(8000, 1, {-10000}), false);
  // In the first frame 30000 + 10000 - 10000 must come out as 30000; clipping after the second
  // channel would give 32767 - 10000 = 22767. The third channel has only one frame, so the later
  // sums are 40000 and -40000, which clip to the 16-bit limits.
  EXPECT_EQ(mixFrames(mixer, 4, 1), (std::vector<int16_t>{30000, 32767, -32768, 0}));
}

TEST(AudioMixer, PausedChannelWaitsForResumeAndReportsItsFirstFramesOnce) {
  AudioMixer mixer(8000, 1);
  std::vector<std::pair<ChannelId, uint64_t>> firsts;
  mixer.onFirstFrames = [&](ChannelId id, uint64_t at) { firsts.push_back({id, at}); };
  // The last argument is the start time, here 10. The report must carry the 20 given to the
  // successful resume instead, and the refused resume at 30 must not replace it.
  ChannelId cued = mixer.start(makeSound(8000, 1, {1, 2, 3, 4}), true, 10);
  EXPECT_EQ(mixFrames(mixer, 2, 1), (std::vector<int16_t>{0, 0}));
  EXPECT_TRUE(firsts.empty());
  EXPECT_FALSE(mixer.resume(cued + 7, 0)) << "no such channel";
  EXPECT_TRUE(mixer.resume(cued, 20));
  EXPECT_FALSE(mixer.resume(cued, 30)) << "already playing";
  EXPECT_EQ(mixFrames(mixer, 2, 1), (std::vector<int16_t>{1, 2}));
  EXPECT_EQ(mixFrames(mixer, 3, 1), (std::vector<int16_t>{3, 4, 0}));
  // Two mix calls played the channel, yet one report is expected. The silent mix before the resume
  // gives none.
  EXPECT_EQ(firsts, (std::vector<std::pair<ChannelId, uint64_t>>{{cued, 20}}));
}

TEST(AudioMixer, EmptyOrMissingSoundGivesASilentChannelOfItsOwn) {
  AudioMixer mixer(8000, 2);
  ChannelId a = mixer.start(nullptr, false);
  ChannelId b = mixer.start(makeSound(8000, 2, {}), true);
  EXPECT_NE(a, b);
  EXPECT_EQ(mixFrames(mixer, 1, 2), (std::vector<int16_t>{0, 0}));
}

TEST(AudioMixer, NamesTheChannelsSoundHeardAtEachDeviceFrame) {
  // A 500 Hz sound of 300 frames (600 ms) on a 1000 Hz device: cued for the first 100 device
  // frames, then played in two calls of different sizes to its end at device frame 700.
  AudioMixer mixer(1000, 1);
  // At 500 Hz on a 1000 Hz device every sound frame lasts two device frames, so 300 frames fill
  // device frames 100 to 699. One device frame is one millisecond.
  const ChannelId song = mixer.start(makeSound(500, 1, std::vector<int16_t>(300, 1)), true);
  mixFrames(mixer, 100, 1);
  mixer.resume(song);
  mixFrames(mixer, 250, 1);
  mixFrames(mixer, 450, 1);
  // Device frames count from the mixer's first output and run on across calls, so 350 is the first
  // frame of the last call. A time of -1 means the channel has not begun to sound.
  struct Case {
    uint64_t deviceFrame;
    double ms;
    bool over;
  };
  for (const Case& c : std::vector<Case>{{0, -1, false},
                                          {99, -1, false},
                                          {100, 0, false},
                                          {101, 1, false},
                                          {350, 250, false},
                                          {600, 500, false},
                                          {699, 599, false},
                                          {700, 600, true},
                                          {800, 700, true}}) {  // on as silence after the end
    SCOPED_TRACE(c.deviceFrame);
    const AudioMixer::Hearing h = mixer.heardAt(song, c.deviceFrame);
    EXPECT_DOUBLE_EQ(h.ms, c.ms);
    EXPECT_EQ(h.over, c.over);
  }
  EXPECT_TRUE(mixer.heardAt(song + 1, 0).over) << "a channel that never existed";
}

// Gives its first frames at once, then nothing more until released, then the end.
class GatedDecoder : public Decoder {
 public:
  explicit GatedDecoder(long firstFrames) : left_(firstFrames) {
    rate_ = 1000;
    channels_ = 1;
  }
  // A return of 0 means the end of the sound, so the wait keeps "nothing yet" distinct from
  // "finished". Waiting on open_ also covers a release that comes before the read gets here.
  long read(float* out, long frames) override {
    if (left_ == 0) {
      std::unique_lock lock(mutex_);
      opened_.wait(lock, [this] { return open_; });
      return 0;
    }
    const long n = std::min(frames, left_);
    std::fill(out, out + n, 0.5f);
    left_ -= n;
    return n;
  }
  void release() {
    std::lock_guard lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }

 private:
  long left_;
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

TEST(AudioMixer, HeardPositionHoldsWhileTheChannelWaitsForItsDecoderAndEndsWhereItStops) {
  auto owned = std::make_unique<GatedDecoder>(100);
  GatedDecoder* decoder = owned.get();
  auto sound = std::make_shared<Sound>();
  sound->stream = StreamSource::start(std::move(owned));  // reads the first 100 frames here
  ASSERT_TRUE(sound->stream);
  // The deleter opens the gate instead of deleting, since the stream owns the decoder. Declared
  // after sound, it runs before sound is destroyed, so a failed assertion cannot leave a read
  // waiting forever.
  const std::unique_ptr<GatedDecoder, void (*)(GatedDecoder*)> releaseAtEnd(decoder,
                                                                           [](GatedDecoder* d) { d->release(); });
  sound->rate = 1000;
  sound->channels = 1;
  AudioMixer mixer(1000, 1);
  const ChannelId song = mixer.start(sound, false);
  // Blending needs the following frame, so the hundredth frame is held back until the decoder
  // supplies more or reports its end.
  mixFrames(mixer, 200, 1);  // 99 frames sound, then the channel waits for the frame after them
  EXPECT_DOUBLE_EQ(mixer.heardAt(song, 50).ms, 50);
  EXPECT_DOUBLE_EQ(mixer.heardAt(song, 150).ms, 99) << "holds while the decoder is behind";
  EXPECT_FALSE(mixer.heardAt(song, 199).over);
  decoder->release();
  // The end is noticed asynchronously after the release; the bounded loop makes a missed end fail
  // the test rather than hang it.
  for (int i = 0; i < 20000 && !sound->stream->ended(); ++i) std::this_thread::yield();
  ASSERT_TRUE(sound->stream->ended());
  mixFrames(mixer, 10, 1);  // the last frame, from device frame 200 on
  EXPECT_DOUBLE_EQ(mixer.heardAt(song, 200).ms, 99) << "goes on where it stopped";
  EXPECT_TRUE(mixer.heardAt(song, 201).over);

  // The sound has 2000 frames, far more than are mixed, so only the stop can end it. Frames 0 to
  // 49 were mixed before the stop, which makes 50 the first frame that is over.
  AudioMixer other(1000, 1);
  const ChannelId stopped = other.start(makeSound(1000, 1, std::vector<int16_t>(2000, 1)), false);
  mixFrames(other, 50, 1);
  other.stop(stopped);
  mixFrames(other, 50, 1);
  EXPECT_DOUBLE_EQ(other.heardAt(stopped, 49).ms, 49);
  EXPECT_FALSE(other.heardAt(stopped, 49).over);
  EXPECT_TRUE(other.heardAt(stopped, 50).over) << "over once its stop is heard";
  EXPECT_DOUBLE_EQ(other.heardAt(stopped, 90).ms, 90) << "then on as silence";
}
