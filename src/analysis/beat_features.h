#pragma once
// What each beat of a song sounds like, from the band levels and the attacks inside it: the
// inputs of bars, sections and the painting choices.
#include <span>
#include <vector>

#include "analysis/band_levels.h"

struct BeatSpan {
  double start = 0, end = 0;  // seconds
};

struct BeatFeatures {
  float loudness = 0;    // dB of the beat's mean energy (0 dB: a full-scale square wave)
  float brightness = 0;  // dB of the highs against the whole
  float warmth = 0;      // dB of the bass against the whole
  float attacks = 0;     // attacks that fall inside the beat
  float bassRise = 0;    // dB by which the bass rises as the beat begins (a kick drum)
};

// The spans between consecutive boundaries; `levels` holds frames of `frameSeconds` each,
// `attackTimes` ascending seconds.
std::vector<BeatFeatures> describeBeats(std::span<const BeatSpan> beats, std::span<const BandFrame> levels,
                                        double frameSeconds, std::span<const double> attackTimes);

// Silence sits at this level rather than at minus infinity.
constexpr float silenceDb = -100.0f;
