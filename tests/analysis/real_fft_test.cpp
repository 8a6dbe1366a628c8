// The real FFT against the transform written out as its sum, on noise: every bin of the half
// spectrum, at the frame length the onset envelope uses and at the shortest lengths, where the
// splitting of the pairs' transform has the fewest bins to hide a mistake in; at 128 the spans,
// taken two at a time, leave one over. With a window too, which the first pass multiplies in.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "analysis/real_fft.h"

TEST(RealFft, MatchesTheTransformsSum) {
  for (size_t length : {4, 8, 64, 128, 1024}) {
    for (bool windowed : {false, true}) {
      SCOPED_TRACE(testing::Message() << length << (windowed ? " windowed" : ""));
      std::mt19937 noise(static_cast<unsigned>(length));
      std::normal_distribution<double> sample;
      std::vector<double> x(length), window, real(length / 2 + 1), imag(length / 2 + 1);
      for (double& v : x) v = sample(noise);
      if (windowed)
        for (size_t t = 0; t < length; ++t) window.push_back(std::abs(sample(noise)));
      RealFft(length, window).forward(x.data(), real.data(), imag.data());
      for (size_t k = 0; k <= length / 2; ++k) {
        double re = 0, im = 0;
        for (size_t t = 0; t < length; ++t) {
          const double angle = 2 * M_PI * double(k * t % length) / double(length);
          const double v = windowed ? x[t] * window[t] : x[t];
          re += v * std::cos(angle);
          im -= v * std::sin(angle);
        }
        EXPECT_NEAR(real[k], re, 1e-9) << "bin " << k;
        EXPECT_NEAR(imag[k], im, 1e-9) << "bin " << k;
      }
    }
  }
}
