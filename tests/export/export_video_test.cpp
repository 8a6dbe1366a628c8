// Whole exports of a short generated song, read back through FFmpeg's libraries.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "animation/animator.h"
#include "app/beat_script.h"
#include "app/program.h"
#include "app/program_files.h"
#include "export/export_video.h"
#include "platform/headless/headless_backend.h"
#include "audio/ogg_decode.h"
#include "autoscript/schedule_cache.h"
#include "platform/ogg_encode.h"
#include "schedule/beat_schedule.h"
#include "support/video_readback.h"

namespace {
constexpr int songRate = 44100;
constexpr long songFrames = songRate * 3;
constexpr uint32_t seed = 4242;

// A rising tone with a little noise on it: its correlation with itself peaks sharply at lag 0.
float songSignal(int channel, long frame) {
  const double t = static_cast<double>(frame) / songRate;
  const uint32_t noise = static_cast<uint32_t>(frame * 2654435761u + channel * 40503u) >> 16;
  return static_cast<float>(0.4 * std::sin(2 * M_PI * (220 + 150 * t) * t + channel) +
                            0.1 * (static_cast<double>(noise) / 32768.0 - 1.0));
}

// Three beats of 1.8 s in all; the last picture is held to the end of the 3 s song.
const BeatSchedule beats = {{0, 500, 0, 0}, {0, 700, 3, 2}, {0, 600, 1, 4}};

class ExportTest : public testing::Test {
 protected:
  void SetUp() override {
    writeFile(folder / "song.ogg", oggtest::encode(songRate, 2, songFrames, songSignal));
    writeFile(folder / "song.script", encodeBeatScript(beats));
  }

  ExportReport exportSong(const std::string& name, int size, int fps, uint32_t withSeed = seed,
                          Quality quality = Quality::medium) {
    ExportOptions options;
    options.out = folder / name;
    options.song = folder / "song.ogg";
    options.size = size;
    options.fps = fps;
    options.seed = withSeed;
    options.quality = quality;
    return exportVideo(options, stop, nullptr);
  }

  ScratchFolder folder;
  std::atomic<bool> stop{false};
};

struct ReferenceFrames {
  std::vector<Pixmap> animation;  // every picture presented from the music's start on
  std::vector<float> progress;    // each one's progress through its beat
};

// What the program itself presents, played through its own loader and player in the headless
// backend with the same song and seed.
ReferenceFrames renderReference(const ScratchFolder& folder) {
  const std::string base = folder / defaultScriptPath.substr(0, defaultScriptPath.size() - 7);
  writeFile(base + ".ogg", readFile(folder / "song.ogg"));
  writeFile(base + ".script", readFile(folder / "song.script"));
  ReferenceFrames reference;
  HeadlessRun run(static_cast<int32_t>(seed));
  run.run([&] {
    Animator animator = startUp();
    animator.onFrame = [&](float t) { reference.progress.push_back(t); };
    return playBeats(animator);
  });
  const int32_t musicStart = run->soundCalls().front().time;
  for (const HeadlessBackend::Frame& frame : run->frames()) {
    // The wait message was presented at the music's start time; the animation's first picture
    // comes a frame's pacing later.
    if (frame.time - musicStart > 0) reference.animation.push_back(frame.picture);
  }
  return reference;
}

// The lag (in sample frames) at which the first channel of b best matches that of a, over a
// stretch in the middle of a, and the normalised correlation there.
std::pair<int, double> bestLag(const std::vector<float>& a, int aChannels, const std::vector<float>& b, int bChannels) {
  const long from = songRate / 2, length = songRate / 2;
  int best = 0;
  double bestCorrelation = -2;
  for (int lag = -2048; lag <= 2048; ++lag) {
    double ab = 0, aa = 0, bb = 0;
    for (long i = from; i < from + length; ++i) {
      const long j = i + lag;
      if (j < 0 || static_cast<size_t>(j * bChannels) >= b.size()) continue;
      const double x = a[static_cast<size_t>(i * aChannels)], y = b[static_cast<size_t>(j * bChannels)];
      ab += x * y;
      aa += x * x;
      bb += y * y;
    }
    const double correlation = ab / std::sqrt(aa * bb + 1e-12);
    if (correlation > bestCorrelation) {
      bestCorrelation = correlation;
      best = lag;
    }
  }
  return {best, bestCorrelation};
}
}  // namespace

TEST_F(ExportTest, Mp4MatchesTheProgramsOwnFramesAndTheSong) {
  // High quality, so that a picture stands clearly nearer its own frame than its neighbours.
  const ExportReport report = exportSong("song.mp4", 640, 60, seed, Quality::high);
  ASSERT_EQ(report.result, ExportReport::Result::written) << report.error;
  const VideoReadback video = readVideo(folder / "song.mp4");
  ASSERT_EQ(video.error, "");
  EXPECT_EQ(video.videoCodec, "h264");
  EXPECT_EQ(video.audioCodec, "aac");
  EXPECT_EQ(video.width, 640);
  EXPECT_EQ(video.height, 640);
  EXPECT_DOUBLE_EQ(video.frameRate, 60.0);
  EXPECT_NEAR(video.videoSeconds, 3.0, 1.0 / 60);
  ASSERT_EQ(video.pictures.size(), 180u);

  // Frame k is the k-th picture the program presents once the music has started; after the last
  // beat (1.8 s) the window keeps its picture until the song ends.
  const ReferenceFrames reference = renderReference(folder);
  ASSERT_EQ(reference.animation.size(), reference.progress.size());
  ASSERT_GT(reference.animation.size(), 100u);
  ASSERT_LT(reference.animation.size(), 120u);
  const auto& t = reference.progress;
  const size_t secondBeat = static_cast<size_t>(std::is_sorted_until(t.begin(), t.end()) - t.begin());
  const size_t midSecondBeat =
      static_cast<size_t>(std::find_if(t.begin() + secondBeat, t.end(), [](float p) { return p >= 0.5f; }) - t.begin());
  struct Moment {
    const char* what;
    size_t frame;
    size_t referenceFrame;
  };
  for (const Moment& m : {Moment{"first beat's start", 0, 0}, Moment{"second beat's start", secondBeat, secondBeat},
                          Moment{"mid-beat", midSecondBeat, midSecondBeat},
                          Moment{"idle tail", 170, reference.animation.size() - 1}}) {
    SCOPED_TRACE(m.what);
    EXPECT_GE(psnr(video.pictures[m.frame], reference.animation[m.referenceFrame].pixels), 40.0);
  }

  // The sound starts at the video's time 0, with the first beat.
  const std::optional<Sound> song = decodeOggVorbisFile(folder / "song.ogg");
  ASSERT_TRUE(song);
  std::vector<float> songSamples(song->samples.begin(), song->samples.end());
  for (float& s : songSamples) s /= 32768.0f;
  EXPECT_EQ(video.sampleRate, songRate);
  EXPECT_NEAR(static_cast<double>(video.sound.size() / 2), static_cast<double>(songFrames), 1024);
  auto [lag, correlation] = bestLag(songSamples, 2, video.sound, video.channels);
  EXPECT_LE(std::abs(lag), 1024);
  EXPECT_GT(correlation, 0.95);
}

TEST_F(ExportTest, EachContainerHasItsCodecsSizeRateAndLength) {
  struct Case {
    const char* name;
    const char* video;
    const char* audio;
    int size, fps, sampleRate;
  };
  for (const Case& c : {Case{"song.mp4", "h264", "aac", 160, 30, 44100}, Case{"song.webm", "vp9", "opus", 96, 50, 48000},
                        Case{"song.MKV", "h264", "flac", 1080, 30, 44100}}) {
    SCOPED_TRACE(c.name);
    const ExportReport report = exportSong(c.name, c.size, c.fps);
    ASSERT_EQ(report.result, ExportReport::Result::written) << report.error;
    const VideoReadback video = readVideo(folder / c.name, false);
    ASSERT_EQ(video.error, "");
    EXPECT_EQ(video.videoCodec, c.video);
    EXPECT_EQ(video.audioCodec, c.audio);
    EXPECT_EQ(video.width, c.size);
    EXPECT_EQ(video.height, c.size);
    EXPECT_DOUBLE_EQ(video.frameRate, c.fps);
    EXPECT_NEAR(video.videoSeconds, 3.0, 1.0 / c.fps);
    EXPECT_EQ(video.sampleRate, c.sampleRate);
    EXPECT_EQ(video.channels, 2);
  }
}

// The encoder is handed the level's rate factor: each step up costs bits, and --crf 0 is the
// lossless H.264 the quality benchmark compares against.
TEST_F(ExportTest, EachQualityGivesTheEncoderItsRateFactor) {
  struct Step {
    Quality quality;
    std::optional<int> crf;
    int crfUsed;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;  // from the fewest bits to the most
  };
  for (const Case& c : {Case{"song.mp4", {{Quality::low, {}, 28}, {Quality::medium, {}, 23}, {Quality::high, {}, 15},
                                         {Quality::medium, 0, 0}}},
                        Case{"song.webm", {{Quality::low, {}, 46}, {Quality::medium, {}, 38}, {Quality::high, {}, 24}}}}) {
    SCOPED_TRACE(c.name);
    int64_t fewer = 0;
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.crfUsed);
      ExportOptions options;
      options.out = folder / c.name;
      options.song = folder / "song.ogg";
      options.size = 160;
      options.fps = 30;
      options.seed = seed;
      options.quality = step.quality;
      options.crf = step.crf;
      const ExportReport report = exportVideo(options, stop, nullptr);
      ASSERT_EQ(report.result, ExportReport::Result::written) << report.error;
      EXPECT_EQ(report.crf, step.crfUsed);
      const VideoReadback video = readVideo(folder / c.name, false);
      ASSERT_EQ(video.error, "");
      // The muxer may reframe a packet or two by a few bytes.
      EXPECT_NEAR(static_cast<double>(report.videoBytes), static_cast<double>(video.videoBytes), 0.01 * video.videoBytes);
      EXPECT_GT(video.videoBytes, fewer);
      fewer = video.videoBytes;
    }
  }
}

TEST_F(ExportTest, TheSameSeedGivesTheSameFramesAndAnotherSeedOthers) {
  ASSERT_EQ(exportSong("a.mkv", 128, 30).result, ExportReport::Result::written);
  ASSERT_EQ(exportSong("b.mkv", 128, 30).result, ExportReport::Result::written);
  ASSERT_EQ(exportSong("c.mkv", 128, 30, seed + 1).result, ExportReport::Result::written);
  const VideoReadback a = readVideo(folder / "a.mkv"), b = readVideo(folder / "b.mkv"), c = readVideo(folder / "c.mkv");
  ASSERT_EQ(a.pictures.size(), 90u);
  EXPECT_TRUE(a.pictures == b.pictures);
  EXPECT_FALSE(a.pictures == c.pictures);
}

TEST_F(ExportTest, AStoppedExportLeavesNothingBehind) {
  ExportOptions options;
  options.out = folder / "song.mp4";
  options.song = folder / "song.ogg";
  options.seed = seed;
  int64_t writtenWhenStopped = 0;
  const ExportReport report = exportVideo(options, stop, [&](int64_t written, int64_t) {
    if (written >= 20 && !stop) {
      writtenWhenStopped = written;
      stop = true;
    }
  });
  EXPECT_EQ(report.result, ExportReport::Result::stopped);
  EXPECT_GE(writtenWhenStopped, 20);
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"song.ogg", "song.script"}));
}

TEST_F(ExportTest, AStopDuringTheAnalysisOfASongWithoutAScriptEndsItThere) {
  std::filesystem::remove(folder / "song.script");
  ExportOptions options;
  options.out = folder / "song.mp4";
  options.song = folder / "song.ogg";
  stop = true;  // asked for before the analysis has looked
  EXPECT_EQ(exportVideo(options, stop, nullptr).result, ExportReport::Result::stopped);
  // An analysis that had gone on to its end would have kept its schedule.
  EXPECT_FALSE(std::filesystem::exists(*cacheFolder() + "/" + *cacheFileName(folder / "song.ogg")));
  EXPECT_EQ(folder.names(), std::vector<std::string>{"song.ogg"});
}

