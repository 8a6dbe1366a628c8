#pragma once
// A section that changes the level of its beat while the tempo path goes on as before: a rock
// song going from 76 to 152 BPM keeps its periodicities (the old eighths are the new beats), so
// the path does not jump and one octave for the whole stretch would halve the new section or
// double the old one. What shows the change is the beats' own onsets: judged a few bars at a
// time, the octave is one thing up to some beat and another from there on.
#include <optional>
#include <span>
#include <vector>

struct LevelChange {
  size_t beat = 0;  // the first beat of the new section
  double before = 1, after = 1;  // the octave factor of each side, as octaveFactor gives it
};

// The one change of octave in `beats` (ascending onset frames), if the octave judged over every
// run of a few bars is the same up to it and the same from it on, each for long enough: a level
// that goes back and forth is no section's, and the whole stretch's octave stands.
std::optional<LevelChange> levelChange(std::span<const float> onset, std::span<const float> lowOnset,
                                       const std::vector<int>& beats, double hopSeconds);
