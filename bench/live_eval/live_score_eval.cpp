// Live beats against exact ones, each a file of times in seconds, one per line. Prints, on one
// line: F from 5 s to the end, F from 5 to 30 s (the first bars, where live mode locks on), the
// median offset of the hits from 5 s (ms, shown minus annotated), and the lock time: seconds from
// the first annotated beat to the first shown beat that starts a run of four hits in a row (-1:
// never).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

#include "analysis/beat_track_score.h"

namespace {

bool readTimes(const char* path, std::vector<double>& times) {
  std::ifstream in(path);
  if (!in) return false;
  for (double t; in >> t;) times.push_back(t);
  return true;
}

std::vector<double> before(const std::vector<double>& times, double end) {
  std::vector<double> kept;
  for (double t : times)
    if (t < end) kept.push_back(t);
  return kept;
}

constexpr double tolerance = 0.07;
constexpr int runToLock = 4;

double lockTime(const std::vector<double>& shown, const std::vector<double>& annotated) {
  if (annotated.empty()) return -1;
  auto hit = [&](double t) {
    const auto at = std::lower_bound(annotated.begin(), annotated.end(), t);
    double nearest = 1e9;
    if (at != annotated.end()) nearest = *at - t;
    if (at != annotated.begin()) nearest = std::min(nearest, t - *(at - 1));
    return nearest <= tolerance;
  };
  int run = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    run = hit(shown[i]) ? run + 1 : 0;
    if (run == runToLock) return shown[i + 1 - runToLock] - annotated.front();
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<double> annotated, shown;
  if (argc != 3 || !readTimes(argv[1], annotated) || !readTimes(argv[2], shown)) {
    std::fprintf(stderr, "usage: %s ANNOTATED_BEATS SHOWN_BEATS\n", argv[0]);
    return 2;
  }
  std::sort(annotated.begin(), annotated.end());
  std::sort(shown.begin(), shown.end());
  const BeatScore whole = scoreBeats(shown, annotated, tolerance);
  const BeatScore opening = scoreBeats(before(shown, 30), before(annotated, 30), tolerance);
  std::printf("%.3f %.3f %.1f %.2f\n", whole.fMeasure, opening.fMeasure, whole.medianOffset * 1000,
              lockTime(shown, annotated));
  return 0;
}
