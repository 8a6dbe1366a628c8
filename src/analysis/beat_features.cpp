/*
 * Reduces each beat to five numbers by averaging the band frames under it and counting the attacks
 * inside it. Times become clamped frame ranges, ranges become mean energies, and only then
 * decibels, so averaging happens on energy. Beats must come in ascending order of start, because
 * the attack cursor only moves forward.
 */
#include "analysis/beat_features.h"

#include <algorithm>
#include <cmath>

namespace {
float decibels(double energy) {
  return energy > 1e-10 ? static_cast<float>(10.0 * std::log10(energy)) : silenceDb;
}

// The frames [first, last) that a stretch of time covers, at least one where the song has any.
struct FrameRange {
  size_t first = 0, last = 0;
};

FrameRange framesOf(double start, double end, double frameSeconds, size_t frameCount) {
  auto frameAt = [&](double t) {
    return std::min(frameCount, static_cast<size_t>(std::max(0.0, std::floor(t / frameSeconds))));
  };
  FrameRange range{frameAt(start), frameAt(end)};
  if (range.last <= range.first) range.last = std::min(frameCount, range.first + 1);
  // A stretch past the end has both ends clamped to frameCount: with 100 frames, [100, 100)
  // becomes [99, 100), the last frame.
  if (range.last <= range.first && frameCount > 0) range.first = range.last - 1;
  return range;
}

struct BandSums {
  double low = 0, mid = 0, high = 0;
  double total() const { return low + mid + high; }
};

BandSums meanOver(std::span<const BandFrame> levels, FrameRange range) {
  BandSums sums;
  for (size_t i = range.first; i < range.last; ++i) {
    sums.low += levels[i].low;
    sums.mid += levels[i].mid;
    sums.high += levels[i].high;
  }
  // With no frames the divisor stays 1, so the means are 0 rather than NaN.
  const double n = std::max<double>(1, static_cast<double>(range.last - range.first));
  return {sums.low / n, sums.mid / n, sums.high / n};
}
}  // namespace

std::vector<BeatFeatures> describeBeats(std::span<const BeatSpan> beats, std::span<const BandFrame> levels,
                                        double frameSeconds, std::span<const double> attackTimes) {
  std::vector<BeatFeatures> features;
  features.reserve(beats.size());
  constexpr double accentWindow = 0.1;  // seconds on each side of a beat's start
  size_t nextAttack = 0;
  for (const BeatSpan& beat : beats) {
    BeatFeatures f;
    const BandSums whole = meanOver(levels, framesOf(beat.start, beat.end, frameSeconds, levels.size()));
    f.loudness = decibels(whole.total());
    // Subtracting decibels gives a ratio: highs holding a tenth of the energy give -10. Near
    // silence has no meaningful balance, so it gets 0.
    f.brightness = whole.total() > 1e-10 ? decibels(whole.high) - f.loudness : 0.0f;
    f.warmth = whole.total() > 1e-10 ? decibels(whole.low) - f.loudness : 0.0f;

    while (nextAttack < attackTimes.size() && attackTimes[nextAttack] < beat.start) ++nextAttack;
    // Counts from a copy, so nextAttack stays valid for a following beat that overlaps this one.
    size_t inside = nextAttack;
    while (inside < attackTimes.size() && attackTimes[inside] < beat.end) ++inside;
    f.attacks = static_cast<float>(inside - nextAttack);

    const BandSums before =
        meanOver(levels, framesOf(beat.start - accentWindow, beat.start, frameSeconds, levels.size()));
    const BandSums after =
        meanOver(levels, framesOf(beat.start, beat.start + accentWindow, frameSeconds, levels.size()));
    // A falling bass counts as 0, and a jump from silence, -100 to -20, is capped at 30 instead of
    // 80.
    f.bassRise = std::clamp(decibels(after.low) - decibels(before.low), 0.0f, 30.0f);
    features.push_back(f);
  }
  return features;
}
