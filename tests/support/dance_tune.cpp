/*
 * Composes tunes by adding plucked notes to one buffer of samples. Each tune walks through its
 * beats, takes the time to the next beat as the current period and places notes at fractions of
 * it, so they follow a changing tempo. Bass and chord share a root in semitones, the bass an
 * octave below the chord. Melody notes come from a seeded random walk that moves on with each
 * call, so the order of the calls decides the tune.
 */
#include "support/dance_tune.h"

#include <cmath>
#include <random>

#include "support/click_track.h"

namespace {

constexpr double rate = clickTrackRate;

// A plucked string: a few harmonics dying away.
void pluck(std::vector<float>& samples, double time, double frequency, double level, double decay) {
  const auto start = static_cast<size_t>(std::lround(time * rate));
  // After four decay times the level is down to about 2 %, low enough to stop without a loud
  // click.
  const auto length = static_cast<size_t>(4 * decay * rate);
  for (size_t i = 0; i < length && start + i < samples.size(); ++i) {
    const double t = i / rate;
    const double tone = std::sin(2 * M_PI * frequency * t) + 0.5 * std::sin(4 * M_PI * frequency * t) +
                        0.25 * std::sin(6 * M_PI * frequency * t);
    samples[start + i] += static_cast<float>(level * std::exp(-t / decay) * tone);
  }
}

// Equal temperament, 12 semitones to a doubling: 12 gives 440 Hz, -24 gives 55 Hz.
double pitch(int semitonesAboveA3) { return 220.0 * std::exp2(semitonesAboveA3 / 12.0); }

// A tune's notes: a random walk over a major scale, an octave above A3, the same on every run.
class Melody {
 public:
  explicit Melody(unsigned seed) : walk_(seed) {}
  double next() {
    constexpr int scale[] = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17, 19};
    // Moves at most two scale steps, held within the table's indices 0 to 11; at an end, a step
    // outwards repeats the note.
    degree_ = std::max(0, std::min(11, degree_ + step_(walk_)));
    return pitch(scale[degree_] + 12);
  }

 private:
  std::mt19937 walk_;
  std::uniform_int_distribution<int> step_{-2, 2};
  int degree_ = 4;
};

}  // namespace

std::vector<float> danceTune(const std::vector<double>& beats, int beatsPerBar, int split, double seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * rate));
  Melody melody(5);
  constexpr int roots[] = {0, 5, 7, 0};  // a bar each
  // The last beat only closes the period before it and starts no notes. Written as b + 1 so that
  // an empty list does not wrap around below zero.
  for (size_t b = 0; b + 1 < beats.size(); ++b) {
    const double period = beats[b + 1] - beats[b];
    const bool downbeat = b % beatsPerBar == 0;
    // The root changes with the bar and comes round every four: at 3 beats to a bar, beat 7 is in
    // bar 2 and gets root 7.
    const int root = roots[(b / beatsPerBar) % 4];
    pluck(samples, beats[b], pitch(root - 24), downbeat ? 0.35 : 0.28, 0.25);
    // A major triad on the last subdivision: halfway through the beat for a split of 2, two thirds
    // through for 3.
    for (int k : {0, 4, 7}) pluck(samples, beats[b] + period * (split - 1) / split, pitch(root + k - 12), 0.07, 0.12);
    for (int s = 0; s < split; ++s) pluck(samples, beats[b] + period * s / split, melody.next(), s == 0 ? 0.16 : 0.13, 0.1);
  }
  return samples;
}

std::vector<float> balladTune(const std::vector<double>& beats, double seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * rate));
  Melody melody(7);
  constexpr int roots[] = {0, 9, 5, 7};  // a bar each
  for (size_t b = 0; b + 1 < beats.size(); ++b) {
    const double period = beats[b + 1] - beats[b];
    const int root = roots[(b / 4) % 4];
    pluck(samples, beats[b], pitch(root - 24), b % 4 == 0 ? 0.35 : 0.3, 0.4);
    for (int k : {0, 4, 7}) pluck(samples, beats[b], pitch(root + k - 12), 0.1, 0.3);
    for (int half = 0; half < 2; ++half) pluck(samples, beats[b] + period * half / 2, melody.next(), 0.16, 0.2);
  }
  return samples;
}

std::vector<float> arpeggioBallad(const std::vector<double>& beats, int beatsPerChord, double seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * rate));
  Melody melody(11);
  constexpr int roots[] = {0, 9, 5, 7, 2, 7, 0, 5};
  for (size_t b = 0; b + 1 < beats.size(); ++b) {
    const double period = beats[b + 1] - beats[b];
    // Counts chords, not bars; the eight roots repeat after 8 * beatsPerChord beats.
    const size_t chord = b / beatsPerChord;
    const int root = roots[chord % 8];
    if (b % beatsPerChord == 0) pluck(samples, beats[b], pitch(root - 24), 0.3, 0.8);
    const int tones[] = {0, 4, 7, 12};
    // Two notes a beat, so the four tones take two beats: beat 0 plays 0 and 4, beat 1 plays 7 and
    // 12, beat 2 starts over.
    for (int half = 0; half < 2; ++half)
      pluck(samples, beats[b] + period * half / 2, pitch(root + tones[(2 * b + half) % 4] - 12), 0.12, 0.3);
    pluck(samples, beats[b], melody.next(), 0.14, 0.5);
  }
  return samples;
}

std::vector<float> syncopatedTune(const std::vector<double>& beats, double seconds) {
  std::vector<float> samples(static_cast<size_t>(seconds * rate));
  Melody melody(9);
  constexpr int roots[] = {0, 9, 5, 7};  // a bar each
  for (size_t b = 0; b + 1 < beats.size(); ++b) {
    const double period = beats[b + 1] - beats[b];
    const int root = roots[(b / 4) % 4];
    for (int eighth : {0, 1}) {
      const int inBar = static_cast<int>(b % 4) * 2 + eighth;  // 0 to 7
      const double at = beats[b] + eighth * period / 2;
      // Of these eighths only 0 falls on a beat; 3, 5 and 7 are the second halves of beats 1, 2
      // and 3.
      if (inBar == 0 || inBar == 3 || inBar == 5 || inBar == 7) {
        pluck(samples, at, pitch(root - 24), 0.3, 1.0);
        for (int k : {0, 4, 7}) pluck(samples, at, pitch(root + k - 12), 0.08, 1.0);
      }
      if (inBar == 0) pluck(samples, at, melody.next(), 0.16, 1.0);
    }
  }
  return samples;
}

std::vector<double> beatsChangingAt(double fromBpm, double toBpm, double changeAt, double seconds) {
  std::vector<double> beats;
  // The gap is chosen by the beat it starts from, so one begun before the change keeps its old
  // length: 60 to 120 bpm at 2 s gives 0.3, 1.3, 2.3, 2.8.
  for (double t = 0.3; t < seconds; t += 60.0 / (t < changeAt ? fromBpm : toBpm)) beats.push_back(t);
  return beats;
}
