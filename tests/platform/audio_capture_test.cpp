// Capture through SDL's disk driver, which reads a raw file as a sound card would deliver it:
// the sink must get the file's samples exactly, in order, and the device names must be the ones
// the driver lists, never a file name handed through.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/audio_capture.h"
#include "platform/sdl/audio_output.h"
#include "support/scratch_dir.h"

namespace {

// Points SDL's audio at the disk driver, reading `in` and writing `out`, for the life of the object.
class DiskDriver {
 public:
  DiskDriver(const std::string& in, const std::string& out) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILEIN", in.c_str(), 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    // A buffer every 2 ms: the file comes in quickly but still block by block on SDL's thread.
    setenv("SDL_DISKAUDIODELAY", "2", 1);
  }
  ~DiskDriver() {
    for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILEIN", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"}) {
      unsetenv(name);
    }
  }
};

// Interleaved stereo, every sample different, both signs, in both channels.
std::vector<int16_t> pattern(int frames) {
  std::vector<int16_t> samples;
  for (int i = 0; i < frames; ++i) {
    samples.push_back(static_cast<int16_t>(i * 7 - 15000));
    samples.push_back(static_cast<int16_t>(20000 - i * 5));
  }
  return samples;
}

void writeRaw(const std::string& path, const std::vector<int16_t>& samples) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
}

// Collects what the sink is handed on the capture thread.
struct Received {
  std::mutex lock;
  std::condition_variable grew;
  std::vector<int16_t> samples;
  std::vector<int32_t> clocks;
  int calls = 0;

  CaptureSink sink() {
    return [this](const int16_t* frames, size_t count, int32_t clock) {
      std::lock_guard<std::mutex> hold(lock);
      samples.insert(samples.end(), frames, frames + count * captureChannels);
      clocks.push_back(clock);
      ++calls;
      grew.notify_all();
    };
  }
  // Waits (up to a generous limit, not a timing check) until at least `count` samples came.
  bool waitFor(size_t count) {
    std::unique_lock<std::mutex> hold(lock);
    return grew.wait_for(hold, std::chrono::seconds(20), [&] { return samples.size() >= count; });
  }
  int callCount() {
    std::lock_guard<std::mutex> hold(lock);
    return calls;
  }
};

}  // namespace

TEST(AudioCapture, DefaultDeviceDeliversTheDriversSoundExactly) {
  ScratchDir dir;
  const std::vector<int16_t> sound = pattern(5000);
  writeRaw(dir / "in.raw", sound);
  DiskDriver driver(dir / "in.raw", dir / "out.raw");

  AudioCapture capture;
  Received received;
  std::string error;
  testing::internal::CaptureStderr();
  const bool started = capture.start("", received.sink(), error);
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(started) << error;
  // The disk driver has no outputs to monitor: the user is told what is listened to instead.
  EXPECT_NE(said.find("no monitor of the default output found; listening to the default capture device\n"),
            std::string::npos)
      << said;
  EXPECT_EQ(capture.deviceSpec().freq, captureRate);
  EXPECT_EQ(capture.deviceSpec().channels, captureChannels);
  EXPECT_EQ(capture.deviceSpec().format, AUDIO_S16SYS);
  ASSERT_TRUE(received.waitFor(sound.size() + 2 * captureChannels * AudioCapture::requestedBufferFrames));
  capture.stop();

  std::lock_guard<std::mutex> hold(received.lock);
  EXPECT_TRUE(std::equal(sound.begin(), sound.end(), received.samples.begin())) << "the file, from its first sample";
  EXPECT_TRUE(std::all_of(received.samples.begin() + static_cast<long>(sound.size()), received.samples.end(),
                          [](int16_t s) { return s == 0; }))
      << "silence once the file is over";
  EXPECT_TRUE(std::is_sorted(received.clocks.begin(), received.clocks.end())) << "clocks never go back";
}

TEST(AudioCapture, OpensOnlyListedDevicesByName) {
  ScratchDir dir;
  writeRaw(dir / "in.raw", pattern(500));
  DiskDriver driver(dir / "in.raw", dir / "out.raw");
  AudioCapture capture;

  std::string error;
  const std::vector<std::string> devices = capture.devices(error);
  ASSERT_EQ(devices.size(), 1u) << error;
  EXPECT_EQ(error, "");

  Received byName;
  ASSERT_TRUE(capture.start(devices.front(), byName.sink(), error)) << error;
  ASSERT_TRUE(byName.waitFor(20)) << "the listed device is the file";
  EXPECT_EQ(byName.samples[0], pattern(1)[0]);
  capture.stop();

  // SDL hands a name it does not list to the driver, and the disk driver would read it as a file.
  Received unlisted;
  EXPECT_FALSE(capture.start(dir / "in.raw", unlisted.sink(), error));
  EXPECT_EQ(error, "no capture device named '" + dir / "in.raw" + "' (see 'kalvora --list-devices')");
  EXPECT_FALSE(capture.capturing());
}

TEST(AudioCapture, NoDeviceFromDriversThatCannotCapture) {
  struct Case {
    const char* driver;
    std::string error;
  } cases[] = {
      {"dummy", "sound capture is not available (the audio driver 'dummy' captures nothing)"},
      {"no-such-driver", "sound capture is not available ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    AudioCapture capture;
    std::string listError, startError;
    EXPECT_TRUE(capture.devices(listError).empty());
    EXPECT_FALSE(capture.start("", [](const int16_t*, size_t, int32_t) {}, startError));
    EXPECT_EQ(listError.rfind(c.error, 0), 0u) << listError;
    EXPECT_EQ(startError.rfind(c.error, 0), 0u) << startError;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the audio subsystem is left as it was found";
  }
  unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioCapture, StoppingLeavesTheOutputPlayingAndTheSinkUncalled) {
  ScratchDir dir;
  writeRaw(dir / "in.raw", pattern(44100));
  DiskDriver driver(dir / "in.raw", dir / "out.raw");

  AudioOutput output;
  auto song = std::make_shared<Sound>();
  song->rate = captureRate;
  song->channels = 2;
  song->samples = pattern(44100);
  output.start(song, false);
  ASSERT_FALSE(output.silent());

  AudioCapture capture;
  Received received;
  std::string error;
  ASSERT_TRUE(capture.start("", received.sink(), error)) << error;
  ASSERT_TRUE(received.waitFor(4000));
  capture.stop();
  const int callsAtStop = received.callCount();

  // The output's device still runs on the shared audio subsystem: its file keeps growing.
  const auto written = [&] { return std::filesystem::file_size(dir / "out.raw"); };
  const auto before = written();
  for (int i = 0; i < 2000 && written() == before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GT(written(), before) << "the output stopped with the capture";
  EXPECT_EQ(received.callCount(), callsAtStop) << "the sink was called after stop";
  output.close();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}
