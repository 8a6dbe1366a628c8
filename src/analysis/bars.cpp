#include "analysis/bars.h"

#include <algorithm>
#include <cmath>

namespace {
// How much a beat differs from the one before it, in dB: chords, instruments and sections change
// on downbeats. A backbeat snare changes the sound on every beat (on, off, on, off), so it leans
// on no phase.
double changeAt(std::span<const BeatFeatures> beats, size_t i) {
  if (i == 0) return 0;
  const BeatFeatures &a = beats[i - 1], &b = beats[i];
  const double change = std::fabs(b.loudness - a.loudness) + std::fabs(b.brightness - a.brightness) +
                        std::fabs(b.warmth - a.warmth);
  return std::min(change, 30.0);
}
}  // namespace

size_t downbeatPhase(std::span<const BeatFeatures> beats) {
  double accent[beatsPerBar] = {};
  // A kick drum counts for a little: on 1 and 3 it halves the choice; the changes settle it.
  for (size_t i = 0; i < beats.size(); ++i) accent[i % beatsPerBar] += changeAt(beats, i) + 0.25 * beats[i].bassRise;
  size_t best = 0;
  for (size_t p = 1; p < beatsPerBar; ++p) {
    if (accent[p] > accent[best]) best = p;
  }
  return best;
}

std::vector<size_t> barStarts(size_t beatCount, size_t phase) {
  std::vector<size_t> starts;
  if (beatCount == 0) return starts;
  starts.push_back(0);
  // A pick-up of a beat or two is too short for a bar of its own.
  for (size_t b = phase; b < beatCount; b += beatsPerBar) {
    if (b > beatsPerBar / 2) starts.push_back(b);
  }
  return starts;
}

std::vector<BeatFeatures> describeBars(std::span<const BeatFeatures> beats, std::span<const size_t> starts) {
  std::vector<BeatFeatures> bars;
  bars.reserve(starts.size());
  for (size_t k = 0; k < starts.size(); ++k) {
    const size_t end = k + 1 < starts.size() ? starts[k + 1] : beats.size();
    BeatFeatures mean;
    for (size_t b = starts[k]; b < end; ++b) {
      mean.loudness += beats[b].loudness;
      mean.brightness += beats[b].brightness;
      mean.warmth += beats[b].warmth;
      mean.attacks += beats[b].attacks;
      mean.bassRise += beats[b].bassRise;
    }
    const auto n = static_cast<float>(end - starts[k]);
    mean.loudness /= n;
    mean.brightness /= n;
    mean.warmth /= n;
    mean.attacks /= n;
    mean.bassRise /= n;
    bars.push_back(mean);
  }
  return bars;
}
