#include "analysis/onset_envelope.h"

#include <qm-dsp/dsp/transforms/FFT.h>

#include <algorithm>
#include <array>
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
// Two views of the same bands: nearly linear, where the loudest notes (a kick, a bass note, a
// chord hit) dominate, and nearly logarithmic, where a soft note counts as much as a loud one.
// Each alone loses some songs' beats to the off-beats; their sum, each scaled to a mean of 1,
// loses fewer.
constexpr std::array<double, 2> compressions{10.0, 100000.0};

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
      bands_(compressions.size() * (bandStart_.size() - 1)),
      previousBands_(compressions.size() * (bandStart_.size() - 1), 0.0f),
      rises_(compressions.size()),
      fft_(std::make_unique<Fft>(static_cast<int>(frameLength_))) {
  for (size_t i = 0; i < frameLength_; ++i)
    window_[i] = 0.5 - 0.5 * std::cos(2 * pi * (i + 0.5) / frameLength_);
}

OnsetEnvelope::~OnsetEnvelope() = default;

void OnsetEnvelope::push(std::span<const float> samples) {
  samplesPushed_ += samples.size();
  while (!samples.empty()) {
    const size_t take = std::min(samples.size(), frameLength_ - filled_);
    // A damaged decoder's NaN or infinity would poison every later frame: it counts as silence.
    std::transform(samples.begin(), samples.begin() + take, frame_.begin() + filled_,
                   [](float s) { return std::isfinite(s) ? s : 0.0f; });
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
  const size_t n = bandStart_.size() - 1;
  for (size_t b = 0; b < n; ++b) {
    double sum = 0;
    for (size_t k = bandStart_[b]; k < bandStart_[b + 1]; ++k) sum += magnitude_[k];
    // A full-scale sine through the Hann window peaks at a quarter of the frame length.
    const double level = sum / (bandStart_[b + 1] - bandStart_[b]) * 4.0 / frameLength_;
    for (size_t c = 0; c < compressions.size(); ++c)
      bands_[c * n + b] = static_cast<float>(std::log1p(compressions[c] * level));
  }
  for (size_t c = 0; c < compressions.size(); ++c) {
    const float* now = &bands_[c * n];
    const float* before = &previousBands_[c * n];
    float rise = 0;
    for (size_t b = 0; b < n; ++b) {
      float was = before[b];
      if (b > 0) was = std::max(was, before[b - 1]);
      if (b + 1 < n) was = std::max(was, before[b + 1]);
      rise += std::max(0.0f, now[b] - was);
    }
    rises_[c].push_back(rise);
  }
  previousBands_.swap(bands_);
}

std::vector<float> OnsetEnvelope::strength() const {
  std::vector<float> sum(rises_[0].size(), 0.0f);
  for (const auto& rise : rises_) {
    double total = 0;
    for (float v : rise) total += v;
    if (total <= 0) continue;
    const auto scale = static_cast<float>(rise.size() / total);
    for (size_t i = 0; i < rise.size(); ++i) sum[i] += rise[i] * scale;
  }
  return sum;
}
