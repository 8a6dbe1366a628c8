#pragma once
// Reads a written video back through FFmpeg's libraries, for the export tests: what its streams
// are, every picture as 0xFFRRGGBB words, and the sound as interleaved floats.
#include <cstdint>
#include <string>
#include <vector>

struct VideoReadback {
  std::string videoCodec, audioCodec;
  int width = 0, height = 0;
  double frameRate = 0;       // frames a second, as the stream states it
  double videoSeconds = 0;    // the end of the video's last frame
  int64_t videoBytes = 0;     // the video stream's packets
  int sampleRate = 0, channels = 0;
  std::vector<std::vector<uint32_t>> pictures;  // in presentation order
  std::vector<float> sound;                     // interleaved, from the first sample played
  std::string error;                            // empty when the file read back whole
};

// pictures: false reads only the streams' facts and the sound.
VideoReadback readVideo(const std::string& path, bool pictures = true);

// Peak signal to noise ratio of two pictures of the same size over their red, green and blue, in dB.
double psnr(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);
