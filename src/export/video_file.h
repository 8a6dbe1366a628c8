#pragma once
// A video file written through FFmpeg's libraries: one square picture stream scaled from the
// canvas's pictures, and one audio stream, in the container and codecs that OUT's extension names
// (.mp4: H.264 and AAC, .webm: VP9 and Opus, .mkv: H.264 and FLAC).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "export/export_options.h"

struct VideoFileSettings {
  Container container = Container::mp4;
  int sourceSize = 640;  // the canvas's side
  int size = 640;        // the picture's side in the file
  int fps = 60;
  int audioRate = 44100;
  int audioChannels = 2;  // 1 or 2
  Quality quality = Quality::medium;
  std::optional<int> crf;  // set: the video codec's rate factor instead of quality's
};

// The video codec's constant rate factor for settings: crf when set, otherwise the one that
// stands for quality with the container's codec.
int crfFor(const VideoFileSettings& settings);

// Where the encoding thread spends its time, in seconds.
struct EncodingSeconds {
  double scaling = 0;     // the planes to the file's size, where it differs from the canvas's
  double video = 0;       // handing frames to the video encoder and muxing its packets
  double audio = 0;       // resampling, encoding and muxing the sound
};

class VideoFile {
 public:
  // Creates the file at path and writes its header. path is where the file grows, not its final
  // name: the container is told by settings, not by path's extension.
  static std::variant<std::unique_ptr<VideoFile>, std::string> create(const std::string& path,
                                                                      const VideoFileSettings& settings);
  ~VideoFile();
  VideoFile(const VideoFile&) = delete;
  VideoFile& operator=(const VideoFile&) = delete;

  // One canvas picture in the encoder's colours (yuv420PlanesIn, side sourceSize) as the frames
  // firstFrame to firstFrame + count - 1. The picture is read until done is called, which
  // happens once the encoder has let go of it, whether or not it is written.
  bool writePicture(const uint8_t* yuv, int64_t firstFrame, int64_t count, std::function<void()> done);
  // Interleaved 16-bit samples at audioRate with audioChannels channels, following on from the
  // last ones; the first sample is the video's time 0.
  bool writeAudio(const int16_t* samples, int frames);
  // Drains the encoders and writes the trailer; the file is complete once this is true.
  bool finish();

  const std::string& error() const { return error_; }
  const EncodingSeconds& seconds() const { return seconds_; }
  // The bytes of the video stream's packets so far.
  int64_t videoBytes() const;

  struct Codecs;  // FFmpeg's side, kept out of this header

 private:
  explicit VideoFile(std::unique_ptr<Codecs> codecs);

  std::unique_ptr<Codecs> codecs_;
  std::string error_;
  EncodingSeconds seconds_;
};
