#include "export/export_video.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include "export/work_aside.h"
#include "export/yuv_conversion.h"
#include "files/atomic_file.h"
#include "images/screen.h"
#include "audio/audio_mixer.h"

namespace {
using SteadyClock = std::chrono::steady_clock;

// Enough for the encoder to take the next picture while the program draws the one after.
constexpr int queuedPictures = 4;

uint32_t clockSeed() {
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

// The encoding thread: pictures from the queue in order, each preceded by the music up to the
// end of its frames, so the muxer gets both streams side by side.
class Encoding {
 public:
  Encoding(VideoFile& file, PictureQueue& queue, const Sound& sound, int fps, const std::atomic<bool>& stop,
           const ExportProgress& progress, int64_t totalFrames, int64_t sampleFrames)
      : file_(file), queue_(queue), sound_(sound), fps_(fps), stop_(stop), progress_(progress),
        totalFrames_(totalFrames), sampleFrames_(sampleFrames), mixer_(sound.rate, sound.channels) {}

  void run(const SoundPtr& soundPtr) {
    mixer_.start(soundPtr, false);
    const int64_t sampleFrames = sampleFrames_;
    int64_t written = 0;
    for (;;) {
      auto waitStart = SteadyClock::now();
      std::optional<QueuedPicture> picture = queue_.pop();
      idle += std::chrono::duration<double>(SteadyClock::now() - waitStart).count();
      if (!picture) break;
      if (stop_) {
        queue_.cancel();
        return;
      }
      const int64_t end = picture->firstFrame + picture->count;
      const int slot = picture->slot;
      bool good = writeMusicUntil(std::min(sampleFrames, (end * sound_.rate + fps_ - 1) / fps_)) &&
                  file_.writePicture(queue_.picture(slot), picture->firstFrame, picture->count,
                                     [this, slot] { queue_.release(slot); });
      if (!good) {
        failed = true;
        queue_.cancel();
        return;
      }
      written = end;
      if (progress_) progress_(written, totalFrames_);
    }
    if (queue_.cancelled()) return;
    failed = !writeMusicUntil(sampleFrames) || !file_.finish();
  }

  bool failed = false;
  double idle = 0;

 private:
  bool writeMusicUntil(int64_t sampleFrame) {
    constexpr int block = 4096;
    while (musicWritten_ < sampleFrame) {
      int frames = static_cast<int>(std::min<int64_t>(block, sampleFrame - musicWritten_));
      music_.resize(static_cast<size_t>(frames) * sound_.channels);
      waitForDecodedFrames(frames);
      mixer_.mix(music_.data(), frames);
      if (!file_.writeAudio(music_.data(), frames)) return false;
      musicWritten_ += frames;
    }
    return true;
  }

  // The mixer plays what the song's decoding thread has ready and stands in silence for the
  // rest, as a sound card must; a file has time to wait for it. One frame more for the
  // mixer's interpolation.
  void waitForDecodedFrames(int frames) {
    const StreamSource* stream = sound_.stream.get();
    if (!stream) return;
    while (stream->available() < static_cast<uint64_t>(frames) + 1 && !stream->ended()) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }

  VideoFile& file_;
  PictureQueue& queue_;
  const Sound& sound_;
  int fps_;
  const std::atomic<bool>& stop_;
  const ExportProgress& progress_;
  int64_t totalFrames_;
  int64_t sampleFrames_;  // the music's length
  AudioMixer mixer_;
  std::vector<int16_t> music_;
  int64_t musicWritten_ = 0;
};
}  // namespace

ExportReport exportVideo(const ExportOptions& options, const std::atomic<bool>& stop, const ExportProgress& progress) {
  const auto start = SteadyClock::now();
  ExportReport report;
  // A song without a script is analysed first: a stop is answered there as well, and while its
  // files are opened (a stalled file system may hold that up for ever).
  using Loaded = std::variant<ExportSong, std::string>;
  std::optional<Loaded> aside = workAside<Loaded>(
      [song = options.song](const std::function<bool()>& stopWanted) { return loadExportSong(song, stopWanted); }, stop);
  if (!aside || stop) {
    report.result = ExportReport::Result::stopped;
    return report;
  }
  const Loaded& loaded = *aside;
  if (auto* error = std::get_if<std::string>(&loaded)) {
    report.error = *error;
    return report;
  }
  const ExportSong& song = std::get<ExportSong>(loaded);
  const Sound& sound = *song.sound;

  // The encoder writes the file by its name; it is put in place only once complete.
  AtomicFile part(options.out);
  if (!part.error().empty()) {
    report.error = part.error();
    return report;
  }
  VideoFileSettings settings;
  settings.container = *containerFor(options.out);
  settings.sourceSize = screenSize;
  settings.size = options.size;
  settings.fps = options.fps;
  settings.audioRate = sound.rate;
  settings.audioChannels = sound.channels;
  settings.quality = options.quality;
  settings.crf = options.crf;
  auto created = VideoFile::create(part.temporaryPath(), settings);
  if (auto* error = std::get_if<std::string>(&created)) {
    report.error = *error;
    return report;
  }
  VideoFile& file = *std::get<std::unique_ptr<VideoFile>>(created);

  FrameClock clock(options.fps, FrameClock::framesFor(song.frames, sound.rate, options.fps));
  PictureQueue queue(queuedPictures, yuv420Bytes(screenSize));
  Encoding encoding(file, queue, sound, options.fps, stop, progress, clock.totalFrames(), song.frames);
  std::thread encoder([&] { encoding.run(song.sound); });

  FramesEnd drawn = drawProgramFrames(song, options.seed.value_or(clockSeed()), clock, queue, stop,
                                      report.times.drawing);
  if (drawn == FramesEnd::complete) {
    queue.finish();
  } else {
    queue.cancel();
  }
  encoder.join();

  report.frames = clock.totalFrames();
  report.seconds = static_cast<double>(report.frames) / options.fps;
  report.crf = crfFor(settings);
  report.videoBytes = file.videoBytes();
  report.times.encoding = file.seconds();
  report.times.encoderIdle = encoding.idle;
  report.times.wall = std::chrono::duration<double>(SteadyClock::now() - start).count();
  if (stop) {
    report.result = ExportReport::Result::stopped;
  } else if (encoding.failed) {
    report.error = file.error();
  } else if (part.commit()) {
    report.result = ExportReport::Result::written;
    std::error_code unknown;
    const auto bytes = std::filesystem::file_size(options.out, unknown);
    report.fileBytes = unknown ? 0 : static_cast<int64_t>(bytes);
  } else {
    report.error = part.error();
  }
  return report;
}
