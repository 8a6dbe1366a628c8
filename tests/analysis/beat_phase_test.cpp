// Beats that slip a fraction of a beat off the music for a stretch of the song, on an onset envelope
// made to order: every beat has the same pattern of onsets, in which a note between the beats is
// louder than the beat's own (a jig's last eighth, a kick a sixteenth early, chords on the
// off-beats), as when noise or a telephone's band takes the beat's own notes away.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analysis/beat_phase.h"

namespace {

constexpr int period = 35, firstBeat = 20, beatCount = 100;

struct Note {
  double at;  // in beats after the beat
  float loudness;
};

// The envelope of beats whose notes fall at `notes`, from beat `from` on turned by `turn` beats, over
// a little steady noise; each onset decays over two frames.
std::vector<float> envelope(const std::vector<Note>& notes, size_t from = beatCount, double turn = 0) {
  std::vector<float> onset(firstBeat + (beatCount + 1) * period);
  std::mt19937 noise(7);
  for (float& v : onset) v = 0.05f * std::uniform_real_distribution<float>(0, 1)(noise);
  for (int i = 0; i < beatCount; ++i)
    for (const Note& note : notes) {
      const double at = note.at + (static_cast<size_t>(i) >= from ? turn : 0);
      const auto frame = static_cast<size_t>(std::lround(firstBeat + (i + at) * period));
      for (size_t k = 0; k < 3 && frame + k < onset.size(); ++k) onset[frame + k] += note.loudness * (k == 0 ? 1.0f : k == 1 ? 0.5f : 0.2f);
    }
  return onset;
}

std::vector<int> truth() {
  std::vector<int> beats;
  for (int i = 0; i < beatCount; ++i) beats.push_back(firstBeat + i * period);
  return beats;
}

// How many of the true beats have a beat within a frame.
int hits(const std::vector<int>& beats) {
  int found = 0;
  for (int t : truth())
    for (int b : beats)
      if (std::abs(b - t) <= 1) {
        ++found;
        break;
      }
  return found;
}

TEST(BeatPhase, MovesAStretchThatSlippedOntoALouderNoteBackOntoTheBeat) {
  struct Case {
    const char* name;
    std::vector<Note> notes;
    double slip;  // how early the slipped beats sit, in beats
  };
  const std::vector<Case> cases{
      {"a jig's loud last eighth", {{0, 1}, {1.0 / 3, 0.3f}, {2.0 / 3, 1.5f}}, 1.0 / 3},
      {"a kick a sixteenth early", {{0, 1}, {0.5, 0.4f}, {0.75, 1.5f}}, 0.25},
      {"off-beat chords", {{0, 1}, {0.25, 0.8f}, {0.5, 1.5f}}, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto onset = envelope(c.notes);
    const std::vector<double> periods(onset.size(), period);
    // The tracker's beats: on the beat, then early by the slip for forty beats, then on it again.
    std::vector<int> placed = truth();
    for (int i = 30; i < 70; ++i) placed[i] -= static_cast<int>(std::lround(c.slip * period));
    ASSERT_LE(hits(placed), 61);
    const auto beats = beatsKeepingTheSongsPattern(onset, periods, placed);
    EXPECT_GE(hits(beats), beatCount - 2);
    EXPECT_LE(beats.size(), static_cast<size_t>(beatCount) + 1);
  }
}

// A section whose pattern is the song's turned, with beats that never stepped (a rock beat, then
// a jig with its accents elsewhere), keeps its beats; so do beats that are right all along.
TEST(BeatPhase, KeepsBeatsThatNeverSteppedWhereverThePatternTurns) {
  const std::vector<Note> notes{{0, 1}, {1.0 / 3, 0.3f}, {2.0 / 3, 1.5f}};
  for (double turn : {0.0, 1.0 / 3, 0.25}) {
    SCOPED_TRACE("turned by " + std::to_string(turn) + " from the middle");
    const auto onset = envelope(notes, beatCount / 2, turn);
    const std::vector<double> periods(onset.size(), period);
    EXPECT_EQ(beatsKeepingTheSongsPattern(onset, periods, truth()), truth());
  }
}

}  // namespace
