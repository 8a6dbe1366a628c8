#pragma once
// Loudness in three bands, every 10 ms, from a stream of mono samples. This is what the painting
// choices listen to: how loud the song is (all bands), its timbre (how the bands share the
// energy) and its density (how often a band's level jumps, see onset_peaks.h).
//
// The bands are split by two one-pole low-passes (150 Hz and 2.5 kHz): bass below the first,
// mids between, highs above the second. Cheap on purpose: they run over every input sample.
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

struct BandFrame {
  float low = 0, mid = 0, high = 0;  // mean square of the band's samples in the frame
  float total() const { return low + mid + high; }
};

class BandLevels {
 public:
  explicit BandLevels(double sampleRate);
  void add(std::span<const float> mono);
  // Closes a last partial frame; the frames are complete afterwards.
  void finish() { closeFrame(); }

  double frameSeconds() const { return static_cast<double>(hop_) / sampleRate_; }
  const std::vector<BandFrame>& frames() const { return frames_; }
  // The frames closed since the last call, which are then forgotten.
  std::vector<BandFrame> takeFrames() { return std::exchange(frames_, {}); }

 private:
  void closeFrame();

  double sampleRate_;
  size_t hop_;
  float lowCoef_, midCoef_;
  float lowState_ = 0, midState_ = 0;
  double sumLow_ = 0, sumMid_ = 0, sumHigh_ = 0;
  size_t inFrame_ = 0;
  std::vector<BandFrame> frames_;
};
