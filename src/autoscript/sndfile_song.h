#pragma once
// A song file read as mono samples in blocks, through libsndfile (WAV, FLAC, Ogg Vorbis, Opus,
// MP3 and more).
#include <cstddef>
#include <memory>
#include <span>
#include <string>

class SndfileSong {
 public:
  // An unopened song when the file cannot be read as audio; error() says why.
  explicit SndfileSong(const std::string& path);
  ~SndfileSong();
  SndfileSong(const SndfileSong&) = delete;
  SndfileSong& operator=(const SndfileSong&) = delete;

  bool isOpen() const { return file_ != nullptr; }
  const std::string& error() const { return error_; }
  double sampleRate() const { return sampleRate_; }
  long long frames() const { return frames_; }  // as the file announces it; may be 0 when unknown

  // The next samples, the channels averaged, at most out.size(); 0 at the end of the song or on a
  // read error (error() is then set).
  size_t readMono(std::span<float> out);

 private:
  struct sf_private_tag* file_ = nullptr;
  std::string error_;
  double sampleRate_ = 0;
  long long frames_ = 0;
  int channels_ = 0;
  std::unique_ptr<float[]> interleaved_;
  size_t interleavedFrames_ = 0;
};
