#pragma once
// Fitting any number of channels to what is played: one channel for a mono song, two otherwise.
// More than two channels are mixed down to stereo with the usual coefficients (ITU-R BS.775):
// centre and surrounds at -3 dB (0.7071) into their side, the LFE left out; each output is then
// scaled so that its coefficients add up to at most 1, so a mix-down never clips. Two channels
// pass through unchanged, and mono from stereo is their mean, as it always was.
#include <vector>

enum class Speaker { frontLeft, frontRight, center, lfe, sideLeft, sideRight, rearLeft, rearRight, rearCenter, other };

// The speaker of each channel in the order a format stores them.
std::vector<Speaker> vorbisOrder(int channels);  // Vorbis and Opus: L, C, R, ...
std::vector<Speaker> waveOrder(int channels);    // WAVE, FLAC: L, R, C, LFE, ...

class Downmix {
 public:
  Downmix(std::vector<Speaker> layout, int outChannels);
  int inChannels() const { return static_cast<int>(layout_.size()); }
  int outChannels() const { return outChannels_; }
  // One frame: in[k * stride] is channel k; writes outChannels() values.
  void frame(const float* in, int stride, float* out) const;

 private:
  std::vector<Speaker> layout_;
  int outChannels_;
  std::vector<float> left_, right_;  // per input channel
};
