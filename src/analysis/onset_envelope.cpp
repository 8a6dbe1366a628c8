#include "analysis/onset_envelope.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "analysis/real_fft.h"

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

// The span on each side of a frame over which the sound's make-up is compared: longer than a
// quick melody's note, shorter than half a slow beat.
constexpr double changeSpanSeconds = 0.2;

// The kick drum and the bass play below this.
constexpr double lowBandsHz = 200.0;

constexpr float pi = 3.14159265358979323846f;
// Two views of the same bands: nearly linear, where the loudest notes (a kick, a bass note, a
// chord hit) dominate, and nearly logarithmic, where a soft note counts as much as a loud one.
// Each alone loses some songs' beats to the off-beats; together they lose fewer.
constexpr std::array<double, 2> compressions{10.0, 100000.0};
// What each view adds to the strength once scaled to a mean of 1: the two compressions, then the
// complex-domain deviation, which finds the beat of swung and drumless songs more often.
constexpr std::array<double, compressions.size() + 1> riseWeights{1.0, 1.0, 3.0};
static_assert(riseWeights.size() == 3, "a frame's rise holds three views");

// A steady tone's nearly linear bands waver by about a thousandth of their level from frame to
// frame, a drone with vibrato by about half a hundredth; in music they rise by at least a fiftieth
// of it (a slow piano ballad), mostly by far more.
constexpr double leastRiseShare = 0.01;

// Each bin's magnitude. Plain loops over arrays that never overlap, so that the compiler can take
// two bins at a time (the same values as one at a time).
void magnitudes(const double* __restrict real, const double* __restrict imag, double* __restrict magnitude,
                size_t bins) {
  for (size_t k = 0; k < bins; ++k) magnitude[k] = std::sqrt(real[k] * real[k] + imag[k] * imag[k]);
}

// Complex-domain deviation: how far each bin is from where its magnitude and steadily turning phase
// would have taken it (the last value turned once more by the last turn), counted where the bin
// grows. Soft pitched notes that change no band's level much still turn the phase. Here each bin's
// distance where it grows, 0 elsewhere, worked out for every bin with no branch so that the
// compiler can take two bins at a time: the turn is the product one * one * conj(two) / (m1 * m2)
// term by term as std::complex forms it (its values never overflow: they come from float
// samples). `turned` holds the prediction's real parts, then its imaginary parts.
void distancesFromTurn(const double* __restrict nowReal, const double* __restrict nowImag,
                       const double* __restrict nowMagnitude,
                       const double* __restrict lastReal, const double* __restrict lastImag,
                       const double* __restrict lastMagnitude, const double* __restrict beforeReal,
                       const double* __restrict beforeImag, const double* __restrict beforeMagnitude,
                       double* __restrict turned, double* __restrict distance, size_t bins) {
  for (size_t k = 0; k < bins; ++k) {
    const double r1 = lastReal[k], i1 = lastImag[k], r2 = beforeReal[k], i2 = -beforeImag[k];
    const double squareReal = r1 * r1 - i1 * i1, squareImag = r1 * i1 + i1 * r1;
    const double scale = lastMagnitude[k] * beforeMagnitude[k];
    turned[k] = (squareReal * r2 - squareImag * i2) / scale;
    turned[bins + k] = (squareReal * i2 + squareImag * r2) / scale;
  }
  // Where either magnitude is 0 the phase has no turn, and the last value is the prediction.
  for (size_t k = 0; k < bins; ++k) {
    const double turnedReal = turned[k], turnedImag = turned[bins + k], r1 = lastReal[k], i1 = lastImag[k];
    const bool turns = (lastMagnitude[k] > 0) & (beforeMagnitude[k] > 0);
    const double predictedReal = turns ? turnedReal : r1, predictedImag = turns ? turnedImag : i1;
    const double dr = nowReal[k] - predictedReal, di = nowImag[k] - predictedImag;
    distance[k] = std::sqrt(dr * dr + di * di);
  }
  // Only where the bin grows (0 elsewhere, which the sum passes over unchanged).
  for (size_t k = 0; k < bins; ++k) {
    const double d = distance[k];
    distance[k] = nowMagnitude[k] >= lastMagnitude[k] ? d : 0.0;
  }
}

std::vector<double> hannWindow(size_t length) {
  std::vector<double> window(length);
  for (size_t i = 0; i < length; ++i) window[i] = 0.5 - 0.5 * std::cos(2 * pi * (i + 0.5) / length);
  return window;
}

// A damaged decoder's NaN or infinity would poison every later frame: it counts as silence. Told
// by the exponent's bits, with no branch, so that the compiler can take several samples at a time.
void copyFinite(const float* __restrict samples, double* __restrict frame, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    std::uint32_t bits;
    std::memcpy(&bits, &samples[i], sizeof bits);
    const std::uint32_t keep = (bits & 0x7f800000u) == 0x7f800000u ? 0u : ~0u;
    bits &= keep;
    float finite;
    std::memcpy(&finite, &bits, sizeof finite);
    frame[i] = finite;
  }
}

}  // namespace

const std::array<double, 3> OnsetEnvelope::viewWeights = riseWeights;

bool OnsetEnvelope::startsNothing(double rise, double level) { return rise < leastRiseShare * level; }

std::vector<OnsetEnvelope::FrameRise> OnsetEnvelope::takeFrames() {
  std::vector<FrameRise> frames(lowRise_.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    for (size_t r = 0; r < rises_.size(); ++r) frames[i].views[r] = rises_[r][i];
    frames[i].low = lowRise_[i];
    frames[i].level = level_[i];
  }
  for (auto& rise : rises_) rise.clear();
  lowRise_.clear();
  level_.clear();
  change_.clear();
  return frames;
}

OnsetEnvelope::OnsetEnvelope(double sampleRate)
    : sampleRate_(sampleRate),
      hop_(hopFor(sampleRate)),
      frameLength_(2 * hop_),
      frame_(frameLength_),
      turned_(2 * (frameLength_ / 2 + 1)),
      distance_(frameLength_ / 2 + 1),
      bandStart_(bandEdges(sampleRate, frameLength_)),
      bands_(compressions.size() * (bandStart_.size() - 1)),
      previousBands_(compressions.size() * (bandStart_.size() - 1), 0.0f),
      rises_(compressions.size() + 1),
      lowBandsEnd_(static_cast<size_t>(std::lround(lowBandsHz * frameLength_ / sampleRate))),
      spanFrames_(std::max<size_t>(1, static_cast<size_t>(std::lround(changeSpanSeconds * sampleRate / hop_)))),
      recentBands_(2 * spanFrames_ * (bandStart_.size() - 1), 0.0f),
      sumBefore_(bandStart_.size() - 1, 0.0),
      sumAfter_(bandStart_.size() - 1, 0.0),
      fft_(std::make_unique<RealFft>(frameLength_, hannWindow(frameLength_))) {
  for (Spectrum& spectrum : spectra_)
    spectrum.real = spectrum.imag = spectrum.magnitude = std::vector<double>(frameLength_ / 2 + 1, 0.0);
}

OnsetEnvelope::~OnsetEnvelope() = default;

void OnsetEnvelope::push(std::span<const float> samples) {
  samplesPushed_ += samples.size();
  while (!samples.empty()) {
    const size_t take = std::min(samples.size(), frameLength_ - filled_);
    copyFinite(samples.data(), frame_.data() + filled_, take);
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
  newest_ = (newest_ + 1) % spectra_.size();
  const Spectrum& last = spectra_[(newest_ + 2) % 3];
  const Spectrum& beforeLast = spectra_[(newest_ + 1) % 3];
  Spectrum& current = spectra_[newest_];
  fft_->forward(frame_.data(), current.real.data(), current.imag.data());  // through the window
  const size_t bins = frameLength_ / 2 + 1;
  magnitudes(current.real.data(), current.imag.data(), current.magnitude.data(), bins);
  distancesFromTurn(current.real.data(), current.imag.data(), current.magnitude.data(), last.real.data(), last.imag.data(),
                    last.magnitude.data(), beforeLast.real.data(), beforeLast.imag.data(),
                    beforeLast.magnitude.data(), turned_.data(), distance_.data(), bins);
  // The deviation is summed in the order of the bins, beside each band's sum of magnitudes: two
  // chains of additions that do not wait on each other.
  double deviation = 0;
  const size_t n = bandStart_.size() - 1;
  for (size_t b = 0; b < n; ++b) {
    double sum = 0;
    for (size_t k = bandStart_[b]; k < bandStart_[b + 1]; ++k) sum += current.magnitude[k], deviation += distance_[k];
    // A full-scale sine through the Hann window peaks at a quarter of the frame length.
    const double level = sum / (bandStart_[b + 1] - bandStart_[b]) * 4.0 / frameLength_;
    for (size_t c = 0; c < compressions.size(); ++c)
      bands_[c * n + b] = static_cast<float>(std::log1p(compressions[c] * level));
  }
  for (size_t k = bandStart_[n]; k + 1 < bins; ++k) deviation += distance_[k];  // above the bands
  rises_.back().push_back(static_cast<float>(deviation * 4.0 / frameLength_));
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
  // The low bands alone, where the kick drum and the bass mostly play on the beat.
  float lowRise = 0;
  const float* now = &bands_[0];
  const float* before = &previousBands_[0];
  for (size_t b = 0; b < n && bandStart_[b + 1] <= lowBandsEnd_; ++b)
    lowRise += std::max(0.0f, now[b] - before[b]);
  lowRise_.push_back(lowRise);
  float level = 0;
  for (size_t b = 0; b < n; ++b) level += now[b];
  level_.push_back(level);
  addToSpans(&bands_[n]);  // the nearly logarithmic view
  previousBands_.swap(bands_);
}

// The newest frame's bands join the span after; the first frame of the span after moves to the
// span before, and the oldest leaves it. Once both spans are full, the change at the first frame
// of the span after is the distance between the spans' means.
void OnsetEnvelope::addToSpans(const float* newest) {
  const size_t n = sumBefore_.size(), ring = 2 * spanFrames_;
  if (recentCount_ == ring) {
    const float* oldest = &recentBands_[spanStart_ * n];
    for (size_t b = 0; b < n; ++b) sumBefore_[b] -= oldest[b];
    spanStart_ = (spanStart_ + 1) % ring;
    --recentCount_;
  }
  if (recentCount_ >= spanFrames_) {
    const float* moving = &recentBands_[((spanStart_ + recentCount_ - spanFrames_) % ring) * n];
    for (size_t b = 0; b < n; ++b) sumBefore_[b] += moving[b], sumAfter_[b] -= moving[b];
  }
  std::copy(newest, newest + n, &recentBands_[((spanStart_ + recentCount_) % ring) * n]);
  for (size_t b = 0; b < n; ++b) sumAfter_[b] += newest[b];
  ++recentCount_;
  if (recentCount_ < ring) {
    if (recentCount_ >= spanFrames_) change_.push_back(0.0f);  // the first frames have no span before
    return;
  }
  double distance = 0;
  for (size_t b = 0; b < n; ++b) distance += std::fabs(sumAfter_[b] - sumBefore_[b]);
  change_.push_back(static_cast<float>(distance / spanFrames_));
}

std::vector<float> OnsetEnvelope::soundChange() const {
  std::vector<float> change(change_);
  change.resize(lowRise_.size(), 0.0f);
  return change;
}

namespace {

// What scales the values to a mean of 1 (0 when they are all 0).
float scaleToMeanOne(const std::vector<float>& values) {
  double total = 0;
  for (float v : values) total += v;
  return total > 0 ? static_cast<float>(values.size() / total) : 0.0f;
}

}  // namespace

std::vector<float> OnsetEnvelope::lowStrength() const {
  std::vector<float> low(lowRise_);
  const float scale = scaleToMeanOne(lowRise_);
  for (float& v : low) v *= scale;
  return low;
}

std::vector<float> OnsetEnvelope::strength() const {
  std::vector<float> sum(rises_[0].size(), 0.0f);
  double rise = 0, level = 0;
  for (float v : rises_[0]) rise += v;
  for (float v : level_) level += v;
  if (startsNothing(rise, level)) return sum;
  for (size_t r = 0; r < rises_.size(); ++r) {
    const auto& rise = rises_[r];
    const auto scale = static_cast<float>(riseWeights[r]) * scaleToMeanOne(rise);
    for (size_t i = 0; i < rise.size(); ++i) sum[i] += rise[i] * scale;
  }
  return sum;
}
