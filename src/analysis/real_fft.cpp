#include "analysis/real_fft.h"

#include <cmath>
#include <utility>

namespace {

// The samples (times the window, when there is one) in bit-reversed order, and at once the
// butterflies of neighbours, where the twiddle is 1: the reversal of a + 1 is that of a plus a
// quarter of the length. Each sample is read once, so the window costs no pass of its own.
template <bool windowed>
void inPairs(const double* samples, const double* window, const size_t* reversed, double* zr, double* zi,
             size_t half) {
  auto at = [&](size_t t) {
    if constexpr (windowed) return samples[t] * window[t];
    else return samples[t];
  };
  if (half == 1) {
    zr[0] = at(0), zi[0] = at(1);
    return;
  }
  for (size_t a = 0; a < half; a += 2) {
    const size_t from = 2 * reversed[a], to = from + half;
    const double xr = at(from), xi = at(from + 1), tr = at(to), ti = at(to + 1);
    zr[a + 1] = xr - tr, zi[a + 1] = xi - ti;
    zr[a] = xr + tr, zi[a] = xi + ti;
  }
}

// One butterfly: b = a - t and a = a + t with t = b W.
inline void butterfly(double& ar, double& ai, double& br, double& bi, double c, double s) {
  const double tr = br * c - bi * s, ti = br * s + bi * c;
  br = ar - tr, bi = ai - ti;
  ar += tr, ai += ti;
}

// One block of a span: the butterflies between [0, span) and [span, 2 span), the j-th with
// twiddle j. The arrays never overlap, which lets the compiler do two butterflies at once.
void spanOfButterflies(double* __restrict ar, double* __restrict ai, double* __restrict br,
                       double* __restrict bi, const double* __restrict c, const double* __restrict s,
                       size_t span) {
  for (size_t j = 0; j < span; ++j) butterfly(ar[j], ai[j], br[j], bi[j], c[j], s[j]);
}

// Two spans at once on one block of 4 span: each value is read and written once for both, and
// every butterfly is the one the two spans in turn would do (the second span's butterflies need
// only the first span's results at their own places).
void twoSpansOfButterflies(double* __restrict r0, double* __restrict i0, double* __restrict r1,
                           double* __restrict i1, double* __restrict r2, double* __restrict i2,
                           double* __restrict r3, double* __restrict i3, const double* __restrict c1,
                           const double* __restrict s1, const double* __restrict c2,
                           const double* __restrict s2, const double* __restrict c3,
                           const double* __restrict s3, size_t span) {
  for (size_t j = 0; j < span; ++j) {
    double ar = r0[j], ai = i0[j], br = r1[j], bi = i1[j], cr = r2[j], ci = i2[j], dr = r3[j], di = i3[j];
    butterfly(ar, ai, br, bi, c1[j], s1[j]);
    butterfly(cr, ci, dr, di, c1[j], s1[j]);
    butterfly(ar, ai, cr, ci, c2[j], s2[j]);
    butterfly(br, bi, dr, di, c3[j], s3[j]);
    r0[j] = ar, i0[j] = ai, r1[j] = br, i1[j] = bi, r2[j] = cr, i2[j] = ci, r3[j] = dr, i3[j] = di;
  }
}

// Z[k] = E[k] + i O[k], where E and O are the transforms of the even and the odd samples;
// X[k] = E[k] + W^k O[k], with E and O from Z[k] and the conjugate of Z[half - k].
inline void splitBin(double ar, double ai, double br, double bi, double c, double s, double& real, double& imag) {
  const double er = 0.5 * (ar + br), ei = 0.5 * (ai + bi);
  const double orr = 0.5 * (ai - bi), oi = -0.5 * (ar - br);
  real = er + orr * c - oi * s;
  imag = ei + orr * s + oi * c;
}

// Bins k and half - k read the same two values: each pass of the loop makes both, the bins from
// half - 1 down written through `downReal` and `downImag` (real and imag at half, read backwards).
void split(const double* __restrict zr, const double* __restrict zi, const double* __restrict c,
           const double* __restrict s, double* __restrict real, double* __restrict imag,
           double* __restrict downReal, double* __restrict downImag, size_t half) {
  for (size_t k = 1; 2 * k < half; ++k) {
    const double ar = zr[k], ai = zi[k], br = zr[half - k], bi = zi[half - k];
    splitBin(ar, ai, br, -bi, c[k], s[k], real[k], imag[k]);
    splitBin(br, bi, ar, -ai, c[half - k], s[half - k], *(downReal - k), *(downImag - k));
  }
}

}  // namespace

RealFft::RealFft(size_t length, std::vector<double> window)
    : length_(length), window_(std::move(window)), reversed_(length / 2), cos_(length / 2), sin_(length / 2),
      spanCos_(length / 2), spanSin_(length / 2), pairReal_(length / 2), pairImag_(length / 2) {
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
  for (size_t span = 2; span < half; span *= 2) {
    const size_t stride = length / (2 * span);
    for (size_t j = 0; j < span; ++j) spanCos_[span + j] = cos_[j * stride], spanSin_[span + j] = sin_[j * stride];
  }
}

void RealFft::forward(const double* samples, double* real, double* imag) {
  const size_t half = length_ / 2;
  double* zr = pairReal_.data();
  double* zi = pairImag_.data();
  if (window_.empty()) inPairs<false>(samples, nullptr, reversed_.data(), zr, zi, half);
  else inPairs<true>(samples, window_.data(), reversed_.data(), zr, zi, half);
  // Then each span with one twiddle for all its butterflies, two spans at a time.
  size_t span = 2;
  for (; 2 * span < half; span *= 4)
    for (size_t block = 0; block < half; block += 4 * span)
      twoSpansOfButterflies(zr + block, zi + block, zr + block + span, zi + block + span, zr + block + 2 * span,
                            zi + block + 2 * span, zr + block + 3 * span, zi + block + 3 * span, &spanCos_[span],
                            &spanSin_[span], &spanCos_[2 * span], &spanSin_[2 * span], &spanCos_[3 * span],
                            &spanSin_[3 * span], span);
  if (span < half)
    for (size_t block = 0; block < half; block += 2 * span)
      spanOfButterflies(zr + block, zi + block, zr + block + span, zi + block + span, &spanCos_[span],
                        &spanSin_[span], span);
  real[0] = zr[0] + zi[0], imag[0] = 0;
  real[half] = zr[0] - zi[0], imag[half] = 0;
  split(zr, zi, cos_.data(), sin_.data(), real, imag, real + half, imag + half, half);
  if (half >= 2)
    splitBin(zr[half / 2], zi[half / 2], zr[half / 2], -zi[half / 2], cos_[half / 2], sin_[half / 2], real[half / 2],
             imag[half / 2]);
}
