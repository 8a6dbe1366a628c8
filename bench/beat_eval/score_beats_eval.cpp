// The beat F-measure of detected beats against annotated ones, each a file of times in seconds,
// one per line: prints F, precision, recall and the median offset of the hits in milliseconds
// (detected minus annotated; negative: early).
#include <cstdio>
#include <fstream>
#include <vector>

#include "analysis/beat_track_score.h"

static bool readTimes(const char* path, std::vector<double>& times) {
  std::ifstream in(path);
  if (!in) return false;
  for (double t; in >> t;) times.push_back(t);
  return true;
}

int main(int argc, char** argv) {
  std::vector<double> annotated, detected;
  if (argc != 3 || !readTimes(argv[1], annotated) || !readTimes(argv[2], detected)) {
    std::fprintf(stderr, "usage: %s ANNOTATED_BEATS DETECTED_BEATS\n", argv[0]);
    return 2;
  }
  const BeatScore score = scoreBeats(detected, annotated);
  std::printf("%.3f %.3f %.3f %.1f\n", score.fMeasure, score.precision, score.recall,
              score.medianOffset * 1000);
  return 0;
}
