#include "analysis/real_fft.h"

#include <cmath>

RealFft::RealFft(size_t length)
    : length_(length), reversed_(length / 2), cos_(length / 2), sin_(length / 2),
      pairReal_(length / 2), pairImag_(length / 2) {
  const size_t half = length / 2;
  int bits = 0;
  while ((size_t{1} << bits) < half) ++bits;
  for (size_t i = 0; i < half; ++i) {
    size_t r = 0;
    for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1) << (bits - 1 - b);
    reversed_[i] = r;
  }
  for (size_t k = 0; k < half; ++k) {
    const double angle = 2 * M_PI * double(k) / double(length);
    cos_[k] = std::cos(angle);
    sin_[k] = -std::sin(angle);
  }
}

void RealFft::forward(const double* samples, double* real, double* imag) {
  const size_t half = length_ / 2;
  double* zr = pairReal_.data();
  double* zi = pairImag_.data();
  for (size_t i = 0; i < half; ++i) {
    zr[reversed_[i]] = samples[2 * i];
    zi[reversed_[i]] = samples[2 * i + 1];
  }
  // Pairs first, where the twiddle is 1; then each span with one twiddle for all its butterflies.
  for (size_t a = 0; a + 1 < half; a += 2) {
    const double tr = zr[a + 1], ti = zi[a + 1];
    zr[a + 1] = zr[a] - tr, zi[a + 1] = zi[a] - ti;
    zr[a] += tr, zi[a] += ti;
  }
  for (size_t span = 2; span < half; span *= 2) {
    const size_t stride = length_ / (2 * span);  // the twiddles' step for butterflies `span` apart
    for (size_t j = 0; j < span; ++j) {
      const double c = cos_[j * stride], s = sin_[j * stride];
      for (size_t a = j; a < half; a += 2 * span) {
        const size_t b = a + span;
        const double tr = zr[b] * c - zi[b] * s, ti = zr[b] * s + zi[b] * c;
        zr[b] = zr[a] - tr, zi[b] = zi[a] - ti;
        zr[a] += tr, zi[a] += ti;
      }
    }
  }
  // Z[k] = E[k] + i O[k], where E and O are the transforms of the even and the odd samples;
  // X[k] = E[k] + W^k O[k].
  real[0] = zr[0] + zi[0], imag[0] = 0;
  real[half] = zr[0] - zi[0], imag[half] = 0;
  for (size_t k = 1; k < half; ++k) {
    const double ar = zr[k], ai = zi[k], br = zr[half - k], bi = -zi[half - k];
    const double er = 0.5 * (ar + br), ei = 0.5 * (ai + bi);
    const double orr = 0.5 * (ai - bi), oi = -0.5 * (ar - br);
    real[k] = er + orr * cos_[k] - oi * sin_[k];
    imag[k] = ei + orr * sin_[k] + oi * cos_[k];
  }
}
