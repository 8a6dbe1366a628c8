// The pitched instruments: subtractive voices (band-limited oscillators into a state-variable
// low-pass) with envelopes on level and cutoff.
#include <cmath>

#include "dsp.h"
#include "instruments.h"

namespace songmaker {
namespace {

// Envelopes, filter coefficients and pitch modulation are worked out every few samples and the
// level is ramped linearly in between: far below audible steps, and most of the cost saved.
constexpr int kControlInterval = 16;

double seconds(int samples) { return static_cast<double>(samples) / kSampleRate; }

// A level that moves linearly from one control point to the next.
class Ramp {
 public:
  void to(double target) {
    step_ = (target - value_) / kControlInterval;
  }
  float next() {
    const double out = value_;
    value_ += step_;
    return static_cast<float>(out);
  }

 private:
  double value_ = 0.0, step_ = 0.0;
};

}  // namespace

void renderBass(StereoBuffer& out, const std::vector<Note>& notes) {
  const Adsr amp{0.003, 0.15, 0.7, 0.04};
  for (const Note& note : notes) {
    Oscillator saw, sub;
    Svf filter;
    Ramp level;
    const double hz = midiToHz(note.pitch);
    const double held = seconds(note.length);
    const int n = static_cast<int>(amp.length(held) * kSampleRate);
    for (int i = 0; i < n; ++i) {
      if (i % kControlInterval == 0) {
        const double t = seconds(i);
        filter.set(140.0 + (250.0 + 1700.0 * note.brightness) * decay(t, 0.35), 1.3);
        level.to(amp.at(t + seconds(kControlInterval), held) * note.velocity);
      }
      const double x = filter.process(0.7 * saw.saw(hz)).low + 0.55 * sub.sine(hz * 0.5);
      out.add(note.start + i, static_cast<float>(x) * level.next());
    }
  }
}

void renderPad(StereoBuffer& out, const std::vector<Note>& notes) {
  const Adsr amp{0.4, 1.2, 0.8, 0.8};
  Rng phases(79);
  for (const Note& note : notes) {
    Oscillator a(phases.uniform()), b(phases.uniform()), c(phases.uniform());
    Svf left, right;
    Ramp level;
    const double hz = midiToHz(note.pitch);
    const double detune = std::pow(2.0, 9.0 / 1200.0);
    const double held = seconds(note.length);
    const int n = static_cast<int>(amp.length(held) * kSampleRate);
    for (int i = 0; i < n; ++i) {
      if (i % kControlInterval == 0) {
        // A slow sweep, so the chord breathes; its phase follows the song position.
        const double songT = seconds(note.start + i);
        const double cutoff = (350.0 + 2300.0 * note.brightness) * (1.0 + 0.18 * std::sin(2.0 * kPi * 0.11 * songT));
        left.set(cutoff, 0.9);
        right.set(cutoff * 1.04, 0.9);
        level.to(amp.at(seconds(i + kControlInterval), held) * note.velocity * 0.16);
      }
      const double sa = a.saw(hz / detune), sb = b.saw(hz), sc = c.saw(hz * detune);
      const float g = level.next();
      out.addStereo(note.start + i, left.process(sa + 0.6 * sb).low * g, right.process(sc + 0.6 * sb).low * g);
    }
  }
}

void renderLead(StereoBuffer& out, const std::vector<Note>& notes) {
  const Adsr amp{0.008, 0.35, 0.65, 0.12};
  for (const Note& note : notes) {
    Oscillator saw, square, vibrato;
    Svf filter;
    Ramp level;
    double hz = midiToHz(note.pitch);
    const double held = seconds(note.length);
    const int n = static_cast<int>(amp.length(held) * kSampleRate);
    for (int i = 0; i < n; ++i) {
      if (i % kControlInterval == 0) {
        const double t = seconds(i);
        // Vibrato only once a note has been held a while, as a singer would.
        const double depth = 0.12 * std::fmin(1.0, std::fmax(0.0, (t - 0.25) / 0.3));
        hz = midiToHz(note.pitch + depth * std::sin(2.0 * kPi * 5.3 * t));
        filter.set(700.0 + (900.0 + 3200.0 * note.brightness) * (0.4 + 0.6 * decay(t, 0.6)), 1.6);
        level.to(amp.at(t + seconds(kControlInterval), held) * note.velocity * 0.5);
      }
      const double x = filter.process(0.6 * saw.saw(hz) + 0.4 * square.square(hz * 1.0023)).low;
      out.add(note.start + i, static_cast<float>(x) * level.next());
    }
  }
}

void renderPluck(StereoBuffer& out, const std::vector<Note>& notes) {
  for (const Note& note : notes) {
    Oscillator tri, saw;
    Svf filter;
    Ramp level;
    const double hz = midiToHz(note.pitch);
    const int n = static_cast<int>(0.45 * kSampleRate);
    // Neighbouring notes alternate sides, which spreads the arpeggio across the stereo field.
    const Pan pan = panAt((note.start / kStepSamples) % 2 == 0 ? -0.45f : 0.45f);
    for (int i = 0; i < n; ++i) {
      if (i % kControlInterval == 0) {
        const double t = seconds(i);
        filter.set(500.0 + 4200.0 * note.brightness * decay(t, 0.18), 1.1);
        // The first control step is the attack: from silence to full level in 16 samples.
        const double next = seconds(i + kControlInterval);
        level.to(decay(next, 0.4) * note.velocity * 0.5);
      }
      const double x = filter.process(0.6 * tri.triangle(hz) + 0.4 * saw.saw(hz)).low;
      out.add(note.start + i, static_cast<float>(x) * level.next(), pan);
    }
  }
}

}  // namespace songmaker
