// The beat F-measure of detected beats against annotated ones, each a file of times in seconds,
// one per line: prints F, precision, recall and the median offset of the hits in milliseconds
// (detected minus annotated; negative: early). With --levels, a fifth value: the best F at any
// metrical level, the annotated beats taken as they are, doubled, halved (either phase), on the
// off-beats, tripled or a third (any phase), since a listener may tap at any of them.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "analysis/beat_track_score.h"

static bool readTimes(const char* path, std::vector<double>& times) {
  std::ifstream in(path);
  if (!in) return false;
  for (double t; in >> t;) times.push_back(t);
  return true;
}

// The beats split into `parts` equal steps, keeping the steps from `from` on (from 1: the
// off-beats alone, with parts 2).
static std::vector<double> split(const std::vector<double>& beats, int parts, int from = 0) {
  std::vector<double> out;
  for (size_t i = 0; i + 1 < beats.size(); ++i)
    for (int k = from; k < parts; ++k) out.push_back(beats[i] + (beats[i + 1] - beats[i]) * k / parts);
  if (from == 0 && !beats.empty()) out.push_back(beats.back());
  return out;
}

// Every `step`th beat from `phase` on.
static std::vector<double> every(const std::vector<double>& beats, size_t step, size_t phase) {
  std::vector<double> out;
  for (size_t i = phase; i < beats.size(); i += step) out.push_back(beats[i]);
  return out;
}

int main(int argc, char** argv) {
  const bool levels = argc == 4 && std::strcmp(argv[1], "--levels") == 0;
  std::vector<double> annotated, detected;
  if (argc != 3 + levels || !readTimes(argv[1 + levels], annotated) || !readTimes(argv[2 + levels], detected)) {
    std::fprintf(stderr, "usage: %s [--levels] ANNOTATED_BEATS DETECTED_BEATS\n", argv[0]);
    return 2;
  }
  const BeatScore score = scoreBeats(detected, annotated);
  std::printf("%.3f %.3f %.3f %.1f", score.fMeasure, score.precision, score.recall, score.medianOffset * 1000);
  if (levels) {
    double best = score.fMeasure;
    for (const auto& truth : {split(annotated, 2), split(annotated, 2, 1), split(annotated, 3), every(annotated, 2, 0),
                              every(annotated, 2, 1), every(annotated, 3, 0), every(annotated, 3, 1),
                              every(annotated, 3, 2)})
      best = std::max(best, scoreBeats(detected, truth).fMeasure);
    std::printf(" %.3f", best);
  }
  std::printf("\n");
  return 0;
}
