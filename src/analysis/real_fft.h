#pragma once
// The discrete Fourier transform of real samples, of a power-of-two length: the half-length
// complex transform of the samples taken in pairs, by iterative radix-2 butterflies, then split
// into the transforms of the even and the odd samples. Plain double arithmetic in a fixed order
// (each butterfly the same few products and sums), so every machine computes the same values;
// the loops run over contiguous data, so a compiler may do two butterflies at once with the same
// results.
#include <cstddef>
#include <vector>

class RealFft {
 public:
  // With a window (`length` values), each transform is of the samples times the window.
  explicit RealFft(size_t length, std::vector<double> window = {});
  // Bins 0 to length / 2 of the unscaled forward transform (X[k] = sum x[t] e^(-2 pi i k t / length)).
  void forward(const double* samples, double* real, double* imag);

 private:
  size_t length_;
  std::vector<double> window_;              // empty for none
  std::vector<size_t> reversed_;            // bit reversal of the half length
  std::vector<double> cos_, sin_;           // cos and -sin of 2 pi k / length, k < length / 2
  // The same twiddles in the order the butterflies of each span take them: those of span s at
  // [s, 2 s), the j-th being cos and -sin of pi j / s.
  std::vector<double> spanCos_, spanSin_;
  std::vector<double> pairReal_, pairImag_;  // the samples in pairs, then their transform
};
