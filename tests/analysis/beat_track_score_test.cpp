// The F-measure the tracker is judged by, on cases whose counts are worked out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "analysis/beat_track_score.h"

TEST(BeatTrackScore, CountsHitsOneToOneWithinTheTolerance) {
  struct Case {
    const char* name;
    std::vector<double> detected, annotated;
    double fMeasure;
  };
  const std::vector<double> grid{6, 7, 8, 9};
  for (const Case& c : {
           Case{"exact", grid, grid, 1.0},
           Case{"70 ms late still hits", {6.07, 7.07, 8.07, 9.07}, grid, 1.0},
           Case{"71 ms late misses", {6.071, 7.071, 8.071, 9.071}, grid, 0.0},
           Case{"two near one annotated beat count once", {6.0, 6.03, 7, 8, 9}, grid, 2 * 0.8 * 1.0 / 1.8},
           Case{"double tempo", {6, 6.5, 7, 7.5, 8, 8.5, 9}, grid, 2 * (4.0 / 7) / (4.0 / 7 + 1)},
           Case{"beats before five seconds are ignored", {1, 2, 3, 6, 7, 8, 9}, {0.5, 6, 7, 8, 9}, 1.0},
           Case{"nothing detected", {}, grid, 0.0},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(scoreBeats(c.detected, c.annotated).fMeasure, c.fMeasure, 1e-12);
  }
}

// The offset is taken over the hits only: a beat outside the tolerance must not pull it, and two
// hits share the middle.
TEST(BeatTrackScore, MedianOffsetOfTheHitsIsDetectedMinusAnnotated) {
  struct Case {
    const char* name;
    std::vector<double> detected;
    size_t hits;
    double medianOffset;
  };
  const std::vector<double> grid{6, 7, 8, 9};
  for (const Case& c : {
           Case{"all 20 ms late", {6.02, 7.02, 8.02, 9.02}, 4, 0.02},
           Case{"early is negative", {5.97, 6.97, 7.97, 8.97}, 4, -0.03},
           Case{"middle of an odd count", {6.01, 7.05, 8.03}, 3, 0.03},
           Case{"mean of the two middle ones", {5.99, 7.01, 8.03, 9.06}, 4, 0.02},
           Case{"misses and beats before five seconds do not count", {4.5, 6.01, 7.2, 8.01, 9.5}, 2, 0.01},
           Case{"no hits", {6.5, 7.5}, 0, 0.0},
       }) {
    SCOPED_TRACE(c.name);
    const BeatScore score = scoreBeats(c.detected, grid);
    EXPECT_EQ(score.hits, c.hits);
    EXPECT_NEAR(score.medianOffset, c.medianOffset, 1e-9);
  }
}
