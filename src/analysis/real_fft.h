#pragma once
// The discrete Fourier transform of real samples, of a power-of-two length: the half-length
// complex transform of the samples taken in pairs, by iterative radix-2 butterflies, then split
// into the transforms of the even and the odd samples. Plain scalar double arithmetic in a fixed
// order, so every machine computes the same values.
#include <cstddef>
#include <vector>

class RealFft {
 public:
  explicit RealFft(size_t length);
  // Bins 0 to length / 2 of the unscaled forward transform (X[k] = sum x[t] e^(-2 pi i k t / length)).
  void forward(const double* samples, double* real, double* imag);

 private:
  size_t length_;
  std::vector<size_t> reversed_;            // bit reversal of the half length
  std::vector<double> cos_, sin_;           // cos and -sin of 2 pi k / length, k < length / 2
  std::vector<double> pairReal_, pairImag_;  // the samples in pairs, then their transform
};
