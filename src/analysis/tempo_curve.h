#pragma once
// The tempo over time, read from the onset envelope: in windows of a few seconds, how well each
// beat period lines the onsets up with themselves one, two, three and four beats and half a beat
// later; then the most likely path of periods through the windows, where the tempo may drift or
// ramp smoothly, small moves cost more the larger they are and a jump to a new section's tempo
// costs the same whatever its size (a jump is then placed at the frame where the onsets stop
// repeating at the old period and start at the new); last, the beat level along that path: where
// the metre holds together better at two thirds or three halves of the path's period (a jig's
// dotted quarter against its two eighths), over a stretch of windows, the beat is there.
#include <array>
#include <cstddef>
#include <span>
#include <vector>

struct TempoCurve {
  // The beat period in onset frames, one value for every frame of the envelope.
  std::vector<double> periodFrames;
  // How periodic the onsets are, from 0 (noise, silence) to 1 (a metronome): the upper quartile
  // over the windows of the best self-similarity the envelope reaches at some beat period, so
  // that a song whose beat is clear for a quarter of it counts as having one; or, where the whole
  // song repeats more clearly for its length than that, the whole song's (which grows beyond 1 for
  // a long, steady song).
  double clarity = 0;
  // The frames where the tempo jumps rather than drifts (a new section at a new tempo), ascending:
  // the song's stretches between them each keep a beat level of their own. Where the path jumps by
  // an octave, `periodFrames` goes on at the old level and no jump is recorded.
  std::vector<size_t> jumpFrames;
};

TempoCurve estimateTempo(std::span<const float> onset, double framesPerSecond);

// The tempi a beat may have.
constexpr double slowestTempoBpm = 40.0, fastestTempoBpm = 240.0;
// How likely a tempo is before anything is heard (log, 0 at the preferred tempo).
double logTempoPrior(double bpm);

// The beat periods the tempo is chosen from, fastest first, and how likely each is before
// anything is heard (log).
struct TempoGrid {
  std::vector<double> periodFrames;
  std::vector<double> logPrior;
};
TempoGrid tempoGrid(double framesPerSecond);

// One window of the envelope: how well each of the grid's periods lines the onsets up (log,
// 0 for the best, prior included), and the window's clarity.
struct WindowSalience {
  std::vector<double> logSalience;
  double clarity = 0;
  // The window's autocorrelation (lag 0 is 1), for levelEvidence.
  std::vector<double> acf;
};

// How well a beat period holds a metre together in a window, from its autocorrelation: the
// onsets repeating at the beat, at the bar (two, three and four beats on, on average; counted
// twice) and at the beat's subdivision (in two or in three, whichever the music does more). Comparable between
// periods of the same window: the larger, the more the music is organised around that beat.
double levelEvidence(std::span<const double> acf, double period);
WindowSalience windowSalience(std::span<const float> window, const TempoGrid& grid);

// The beat levels a tempo path's period may be heard at: its own, two thirds of it and three
// halves of it.
inline constexpr std::array<double, 3> beatLevels{1.0, 2.0 / 3, 1.5};
// One window on along the most likely path of beat levels over a tempo path's `period`: `total`
// holds each level's best path score and becomes the same one window later, where a move between
// levels costs as much as a clear lead over several windows; `from` is given each level's best
// predecessor.
void stepLevelPath(std::array<double, 3>& total, std::span<const double> acf, double period,
                   std::array<int, 3>& from);

// One window on along the most likely path of periods: `score` holds, for each period of the
// grid, the best path's log likelihood ending there and becomes the same one window later, where
// a move between periods costs more the larger it is. `from` (empty, or one per period) is given
// each period's best predecessor.
void stepTempoPath(std::vector<double>& score, std::span<const double> logSalience, std::span<int> from);
