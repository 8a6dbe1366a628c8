// Small synthesis building blocks: a seeded noise source, band-limited oscillators, a
// state-variable filter and envelope shapes. Everything is deterministic so that the song comes
// out byte for byte the same on every build.
#pragma once

#include <cmath>
#include <cstdint>

#include "song_grid.h"

namespace songmaker {

inline constexpr double kPi = 3.14159265358979323846;

inline double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// xorshift64*: our own generator, because the standard distributions may differ between
// library versions and the song must not.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed ? seed : 0x9e3779b97f4a7c15ull) {}
  std::uint64_t next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545f4914f6cdd1dull;
  }
  float uniform() { return static_cast<float>((next() >> 40) * (1.0 / 16777216.0)); }  // [0, 1)
  float bipolar() { return uniform() * 2.0f - 1.0f; }                                    // [-1, 1)

 private:
  std::uint64_t state_;
};

// Residual that removes the aliasing step of a naive sawtooth or square at a phase wrap.
inline double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Phase in [0, 1) advanced by freq / rate per sample.
class Oscillator {
 public:
  explicit Oscillator(double phase = 0.0) : phase_(phase) {}
  double saw(double freq) {
    const double dt = freq / kSampleRate;
    const double out = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt);
    advance(dt);
    return out;
  }
  double square(double freq) {
    const double dt = freq / kSampleRate;
    double out = phase_ < 0.5 ? 1.0 : -1.0;
    out += polyBlep(phase_, dt);
    double half = phase_ + 0.5;
    if (half >= 1.0) half -= 1.0;
    out -= polyBlep(half, dt);
    advance(dt);
    return out;
  }
  double sine(double freq) {
    const double out = std::sin(2.0 * kPi * phase_);
    advance(freq / kSampleRate);
    return out;
  }
  double triangle(double freq) {
    const double out = phase_ < 0.5 ? 4.0 * phase_ - 1.0 : 3.0 - 4.0 * phase_;
    advance(freq / kSampleRate);
    return out;
  }

 private:
  void advance(double dt) {
    phase_ += dt;
    phase_ -= std::floor(phase_);
  }
  double phase_;
};

// Trapezoidal state-variable filter (stable under fast cutoff changes).
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  void set(double cutoffHz, double q) {
    const double fc = std::fmin(cutoffHz, kSampleRate * 0.45);
    g_ = std::tan(kPi * std::fmax(fc, 10.0) / kSampleRate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
  }
  Out process(double v0) {
    const double v3 = v0 - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(v0 - k_ * v1 - v2)};
  }

 private:
  double g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0, ic1_ = 0, ic2_ = 0;
};

// Exponential decay that has fallen to about -60 dB after `seconds`.
inline float decay(double t, double seconds) { return static_cast<float>(std::exp(-6.9 * t / seconds)); }

// Attack-decay-sustain-release for a note held for `held` seconds, at time t since its start.
struct Adsr {
  double attack, decay, sustain, release;
  float at(double t, double held) const {
    auto level = [&](double u) {
      if (u < attack) return u / attack;
      const double d = (u - attack) / decay;
      return sustain + (1.0 - sustain) * std::exp(-4.0 * d);
    };
    if (t < held) return static_cast<float>(level(t));
    const double r = (t - held) / release;
    if (r >= 1.0) return 0.0f;
    return static_cast<float>(level(held) * (1.0 - r) * (1.0 - r));
  }
  double length(double held) const { return held + release; }
};

}  // namespace songmaker
