#pragma once
// A song read as a stream of frames: open a path, learn its rate and channel count, then pull
// frames until the end or until the file turns out to be damaged. One Decoder per format, picked
// by what the file holds, not by its name. Every decoder hands out the same layout: one channel
// for a mono song, two for anything else (more channels are mixed down, see downmix.h).
#include <cstdint>
#include <memory>
#include <string>

class Decoder {
 public:
  virtual ~Decoder() = default;
  int rate() const { return rate_; }          // frames per second
  int channels() const { return channels_; }  // 1 or 2
  // The song's length as the file gives it; -1 when it does not say.
  int64_t lengthFrames() const { return lengthFrames_; }
  // Reads up to `frames` frames of interleaved samples (-1 to 1) into out. Returns the frames
  // read, 0 at the end of the song, or -1 when the file is damaged here: nothing after that
  // point can be read.
  virtual long read(float* out, long frames) = 0;
  // Goes to `frame` frames from the song's start, so that the next read begins there; false when
  // the file cannot go there (then the next read goes on as before or reports the damage).
  virtual bool seek(int64_t /*frame*/) { return false; }

 protected:
  int rate_ = 0;
  int channels_ = 0;
  int64_t lengthFrames_ = -1;
};

struct OpenedDecoder {
  std::unique_ptr<Decoder> decoder;  // null when the file cannot be played
  std::string error;                 // why not, in English, for a line on the terminal
};

OpenedDecoder openDecoder(const std::string& path);

// The frames a file plays, up to its end or its damage, counted by decoding it once; -1 when it
// cannot be opened. For a file that does not give its length.
int64_t playableFrames(const std::string& path);

// Rates libsndfile's formats are played at (resampled for the device); Ogg Vorbis plays at any.
constexpr int lowestRate = 8000;
constexpr int highestRate = 192000;
