#pragma once
// The field's beat F-measure: a detected beat is a hit when it lies within the tolerance of an
// annotated beat, each annotated beat matching at most one detected beat; beats before `skip`
// seconds count on neither side.
#include <cstddef>
#include <span>

struct BeatScore {
  double fMeasure = 0, precision = 0, recall = 0;
  size_t hits = 0;
  // The median of detected minus annotated time over the hits (seconds; 0 without hits): how
  // early or late a tracker puts the beats it gets right, which F alone does not tell within
  // the tolerance.
  double medianOffset = 0;
};

BeatScore scoreBeats(std::span<const double> detected, std::span<const double> annotated,
                     double tolerance = 0.07, double skip = 5.0);
