// Drums from oscillators and noise: a pitch-swept sine kick, a tone-plus-noise snare, and hats
// and crash from six detuned squares (a metallic cluster) over high-passed noise. Each sound is
// synthesised once (a few takes for the cymbals and snare, so repeats are not identical) and
// laid down at every hit, scaled by its velocity.
#include <array>
#include <cmath>

#include "dsp.h"
#include "instruments.h"

namespace songmaker {
namespace {

int samplesFor(double seconds) { return static_cast<int>(seconds * kSampleRate); }
double secondsAt(int i) { return static_cast<double>(i) / kSampleRate; }

using Take = std::vector<float>;

// Lays the takes down in turn, one per hit.
void layDown(StereoBuffer& out, const std::vector<Hit>& hits, const std::vector<Take>& takes, Pan pan) {
  std::size_t next = 0;
  for (const Hit& h : hits) {
    const Take& take = takes[next++ % takes.size()];
    for (std::size_t i = 0; i < take.size(); ++i) out.add(h.start + i, take[i] * h.velocity, pan);
  }
}

// The inharmonic square cluster that makes a cymbal sound like metal rather than hiss.
class Metal {
 public:
  double next() {
    static constexpr std::array<double, 6> hz = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    double sum = 0;
    for (std::size_t i = 0; i < hz.size(); ++i) sum += osc_[i].square(hz[i] * 1.7);
    return sum / 6.0;
  }

 private:
  std::array<Oscillator, 6> osc_{Oscillator(0.0), Oscillator(0.13), Oscillator(0.37),
                                 Oscillator(0.51), Oscillator(0.72), Oscillator(0.9)};
};

Take cymbal(Rng& rng, double length, double highpassHz) {
  Metal metal;
  Svf band, high;
  band.set(9500.0, 0.9);
  high.set(highpassHz, 0.7);
  Take take(samplesFor(length));
  for (std::size_t i = 0; i < take.size(); ++i) {
    const double raw = 0.6 * metal.next() + 0.7 * rng.bipolar();
    const float x = high.process(band.process(raw).band * 1.8 + raw * 0.25).high;
    const float attack = i < 40 ? i / 40.0f : 1.0f;
    take[i] = x * decay(secondsAt(i), length) * attack;
  }
  return take;
}

std::vector<Take> cymbalTakes(std::uint64_t seed, int count, double length, double highpassHz) {
  Rng rng(seed);
  std::vector<Take> takes;
  for (int k = 0; k < count; ++k) takes.push_back(cymbal(rng, length, highpassHz));
  return takes;
}

Take kick() {
  Rng rng(11);
  Oscillator body;
  Svf clickFilter;
  clickFilter.set(3500.0, 0.7);
  Take take(samplesFor(0.5));
  for (std::size_t i = 0; i < take.size(); ++i) {
    const double t = secondsAt(i);
    const double hz = 46.0 + 125.0 * std::exp(-t / 0.028);
    const double click = clickFilter.process(rng.bipolar()).low * decay(t, 0.008);
    const double x = body.sine(hz) * decay(t, 0.5) + 0.5 * click;
    take[i] = static_cast<float>(std::tanh(1.6 * x));
  }
  return take;
}

Take snare(Rng& rng) {
  Oscillator low, high;
  Svf noiseBand, noiseHigh;
  noiseBand.set(2200.0, 0.6);
  noiseHigh.set(900.0, 0.7);
  Take take(samplesFor(0.3));
  for (std::size_t i = 0; i < take.size(); ++i) {
    const double t = secondsAt(i);
    const double tone = 0.6 * low.sine(185.0 * (1.0 + 0.3 * std::exp(-t / 0.01))) + 0.3 * high.sine(330.0);
    const double noise = noiseHigh.process(noiseBand.process(rng.bipolar()).band * 1.5).high;
    take[i] = static_cast<float>(tone * decay(t, 0.12) + 0.9 * noise * decay(t, 0.26));
  }
  return take;
}

}  // namespace

void renderKicks(StereoBuffer& out, const std::vector<Hit>& hits) { layDown(out, hits, {kick()}, {}); }

void renderSnares(StereoBuffer& out, const std::vector<Hit>& hits) {
  Rng rng(23);
  std::vector<Take> takes;
  for (int k = 0; k < 4; ++k) takes.push_back(snare(rng));
  layDown(out, hits, takes, panAt(0.08f));
}

void renderClosedHats(StereoBuffer& out, const std::vector<Hit>& hits) {
  layDown(out, hits, cymbalTakes(37, 6, 0.06, 7000.0), panAt(0.3f));
}

void renderOpenHats(StereoBuffer& out, const std::vector<Hit>& hits) {
  layDown(out, hits, cymbalTakes(41, 4, 0.3, 6500.0), panAt(-0.25f));
}

void renderCrashes(StereoBuffer& out, const std::vector<Hit>& hits) {
  // Different takes on the two sides make the crash wide.
  const std::vector<Take> takes = cymbalTakes(53, 2, 1.8, 4500.0);
  for (const Hit& h : hits) {
    for (std::size_t i = 0; i < takes[0].size(); ++i)
      out.addStereo(h.start + i, takes[0][i] * h.velocity * 1.2f, takes[1][i] * h.velocity * 1.2f);
  }
}

void renderRisers(StereoBuffer& out, const std::vector<Note>& sweeps) {
  Rng rng(67);
  for (const Note& s : sweeps) {
    Svf left, right;
    for (int i = 0; i < s.length; ++i) {
      const double u = static_cast<double>(i) / s.length;
      if (i % 32 == 0) {
        const double hz = 300.0 * std::pow(20.0, u);
        left.set(hz, 2.5);
        right.set(hz * 1.05, 2.5);
      }
      const float amp = static_cast<float>(u * u) * s.velocity;
      out.addStereo(s.start + i, left.process(rng.bipolar()).band * amp, right.process(rng.bipolar()).band * amp);
    }
  }
}

}  // namespace songmaker
