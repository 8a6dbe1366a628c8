#pragma once
// Beat tracking over a whole song, streamed: mono float samples go in, in blocks of any size, and
// the beat times come out when the song ends. Memory grows only with the onset envelope (about
// 86 floats a second), never with the samples, so a song of any length can be fed.
//
// What a listener taps along to, following tempo changes, rubato and swing. Where the music has
// no clear beat (silence, speech, noise, ambience, a held tone, a file shorter than a beat) the
// result is a steady grid at the most likely tempo, 120 BPM when nothing is likely.
//
// Deterministic: the same samples at the same rate give the same beats, to the last bit, on every
// machine (the arithmetic is plain IEEE double and float, with no code path chosen by CPU).
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

// A point of the tempo curve: from `time` on (seconds) the beat period is `bpm`.
struct TempoPoint {
  double time = 0;
  double bpm = 0;
};

struct BeatAnalysis {
  // Beat times in seconds from the start of the music, strictly ascending, all > 0. Never empty
  // for a song with samples: a schedule's first record spans from 0 to beats[0], each further
  // record from one beat to the next.
  std::vector<double> beats;
  // Onset strength, one value per hop (frame k covers time k * onsetHop seconds), >= 0. Large
  // where something starts: a note, a drum hit, a change of sound.
  std::vector<float> onsetStrength;
  double onsetHop = 0;  // seconds between onset frames
  // The tempo over time, one point per stretch of steady tempo (at least one point when beats is
  // not empty), ascending in time.
  std::vector<TempoPoint> tempo;
  double duration = 0;  // seconds of music fed
  bool steadyFallback = false;  // true when no clear beat was found and the grid is a guess
};

class BeatTracker {
 public:
  explicit BeatTracker(double sampleRate);
  ~BeatTracker();
  BeatTracker(const BeatTracker&) = delete;
  BeatTracker& operator=(const BeatTracker&) = delete;

  // The next samples of the song, mono, nominally in [-1, 1].
  void push(std::span<const float> samples);
  // The analysis of everything pushed so far. The tracker may be fed no further afterwards.
  BeatAnalysis finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The whole song at once.
BeatAnalysis trackBeats(std::span<const float> samples, double sampleRate);
