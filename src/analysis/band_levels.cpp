/*
 * Splits a mono stream into three bands and stores each band's mean square per frame. Filter
 * states, sums and fill count outlast each add(), so a frame may span calls; a partial one waits
 * for finish().
 */
#include "analysis/band_levels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
float onePoleCoefficient(double cutoff, double sampleRate) {
  return static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / sampleRate));
}
}  // namespace

// 44100 Hz gives a hop of 441; a hop of 0 would keep add() looping forever.
BandLevels::BandLevels(double sampleRate)
    : sampleRate_(sampleRate),
      hop_(std::max<size_t>(1, static_cast<size_t>(sampleRate / 100.0))),
      lowCoef_(onePoleCoefficient(150.0, sampleRate)),
      midCoef_(onePoleCoefficient(2500.0, sampleRate)) {}

void BandLevels::add(std::span<const float> mono) {
  size_t at = 0;
  while (at < mono.size()) {
    // With hop 441 and 400 samples held, 100 more split into 41 and 59.
    const size_t n = std::min(hop_ - inFrame_, mono.size() - at);
    // Sums per run in float, folded into double per frame: fast, and the same on every machine.
    float low = 0, mid = 0, high = 0;
    float lowState = lowState_, midState = midState_;
    for (size_t i = at; i < at + n; ++i) {
      // The tiny offset keeps the filters out of denormal numbers through long silences.
      const float x = mono[i] + 1e-18f;
      lowState += lowCoef_ * (x - lowState);
      midState += midCoef_ * (x - midState);
      // The parts sum to x, but their squares need not sum to x squared.
      const float l = lowState, m = midState - lowState, h = x - midState;
      low += l * l;
      mid += m * m;
      high += h * h;
    }
    lowState_ = lowState;
    midState_ = midState;
    sumLow_ += low;
    sumMid_ += mid;
    sumHigh_ += high;
    inFrame_ += n;
    at += n;
    if (inFrame_ == hop_) closeFrame();
  }
}

void BandLevels::closeFrame() {
  // Without this, finish() on a frame boundary would divide by zero.
  if (inFrame_ == 0) return;
  const auto n = static_cast<double>(inFrame_);
  frames_.push_back({static_cast<float>(sumLow_ / n), static_cast<float>(sumMid_ / n),
                     static_cast<float>(sumHigh_ / n)});
  sumLow_ = sumMid_ = sumHigh_ = 0;
  inFrame_ = 0;
}
