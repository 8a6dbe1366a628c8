#include "analysis/onset_envelope.h"

#include <qm-dsp/dsp/transforms/FFT.h>

#include <algorithm>
#include <cmath>

namespace {

// About 86 frames a second at any common rate: 512 samples at 44.1 and 48 kHz.
size_t hopFor(double sampleRate) {
  size_t hop = 64;
  while (hop * 2 <= 8192 && std::abs(std::log2(hop * 2 / (sampleRate / 86.0))) <
                                std::abs(std::log2(hop / (sampleRate / 86.0))))
    hop *= 2;
  return hop;
}

// Sixth-octave bands from 40 Hz up to 16 kHz (or the Nyquist frequency); the lowest bands, where
// a sixth of an octave is narrower than a bin, hold one bin each.
std::vector<size_t> bandEdges(double sampleRate, size_t frameLength) {
  const double binHz = sampleRate / frameLength;
  const size_t lastBin = std::min(frameLength / 2, static_cast<size_t>(16000.0 / binHz));
  std::vector<size_t> edges{1};
  for (int b = 1;; ++b) {
    const size_t edge = static_cast<size_t>(std::lround(40.0 * std::exp2(b / 6.0) / binHz));
    if (edge >= lastBin) break;
    if (edge > edges.back()) edges.push_back(edge);
  }
  if (lastBin > edges.back()) edges.push_back(lastBin);
  return edges;
}

constexpr float pi = 3.14159265358979323846f;
// Log compression: a band at -60 dB of a full-scale sine still counts, a loud one does not
// swamp the rest.
constexpr double compression = 1000.0;

}  // namespace

struct OnsetEnvelope::Fft {
  explicit Fft(int n) : real(n) {}
  FFTReal real;
};

OnsetEnvelope::OnsetEnvelope(double sampleRate)
    : sampleRate_(sampleRate),
      hop_(hopFor(sampleRate)),
      frameLength_(2 * hop_),
      window_(frameLength_),
      frame_(frameLength_),
      windowed_(frameLength_),
      magnitude_(frameLength_),
      bandStart_(bandEdges(sampleRate, frameLength_)),
      bands_(bandStart_.size() - 1),
      previousBands_(bandStart_.size() - 1, 0.0f),
      fft_(std::make_unique<Fft>(static_cast<int>(frameLength_))) {
  for (size_t i = 0; i < frameLength_; ++i)
    window_[i] = 0.5 - 0.5 * std::cos(2 * pi * (i + 0.5) / frameLength_);
}

OnsetEnvelope::~OnsetEnvelope() = default;

void OnsetEnvelope::push(std::span<const float> samples) {
  samplesPushed_ += samples.size();
  while (!samples.empty()) {
    const size_t take = std::min(samples.size(), frameLength_ - filled_);
    std::copy_n(samples.begin(), take, frame_.begin() + filled_);
    filled_ += take;
    samples = samples.subspan(take);
    if (filled_ == frameLength_) {
      analyseFrame();
      std::copy(frame_.begin() + hop_, frame_.end(), frame_.begin());
      filled_ = frameLength_ - hop_;
    }
  }
}

void OnsetEnvelope::analyseFrame() {
  for (size_t i = 0; i < frameLength_; ++i) windowed_[i] = frame_[i] * window_[i];
  fft_->real.forwardMagnitude(windowed_.data(), magnitude_.data());
  // A full-scale sine through the Hann window peaks at a quarter of the frame length.
  const double scale = compression * 4.0 / frameLength_;
  for (size_t b = 0; b + 1 < bandStart_.size(); ++b) {
    double sum = 0;
    for (size_t k = bandStart_[b]; k < bandStart_[b + 1]; ++k) sum += magnitude_[k];
    bands_[b] = static_cast<float>(std::log1p(scale * sum / (bandStart_[b + 1] - bandStart_[b])));
  }
  float rise = 0;
  const size_t n = bands_.size();
  for (size_t b = 0; b < n; ++b) {
    float before = previousBands_[b];
    if (b > 0) before = std::max(before, previousBands_[b - 1]);
    if (b + 1 < n) before = std::max(before, previousBands_[b + 1]);
    rise += std::max(0.0f, bands_[b] - before);
  }
  strength_.push_back(rise);
  previousBands_.swap(bands_);
}
