#pragma once
// Sections: stretches of whole bars where the song keeps its loudness, timbre and density. A
// section that sounds like an earlier one (a chorus coming back) gets the earlier one's label, and
// so, later, its look.
#include <cstddef>
#include <span>
#include <vector>

#include "analysis/beat_features.h"

enum class Intensity { calm, medium, loud };

struct Section {
  size_t firstBar = 0, barCount = 0;
  size_t label = 0;  // sections that sound alike share a label; labels count up from 0 in order
  Intensity intensity = Intensity::medium;
  bool climax = false;  // among the song's most intense passages
  // Bars (from the section's start) where the picture starts afresh: 0, and every eight bars in a
  // long section, so that no veil stays for minutes.
  std::vector<size_t> phraseStarts;
};

// Where a stretch of music stands between quiet and loud: its loudness with its density counted
// in (an attack more per beat weighs like 2 dB).
double intensityOf(const BeatFeatures& f);

// The quiet and the loud end of a song's (or the recent music's) intensities; music whose range is
// narrower than this has no calm or loud passages, only medium ones.
struct IntensityRange {
  double quiet = 0, loud = 0;
  bool contrasted() const { return loud - quiet >= 3.0; }
  // 0 at the quiet end, 1 at the loud one.
  double place(double intensity) const { return contrasted() ? (intensity - quiet) / (loud - quiet) : 0.5; }
};
Intensity intensityAtPlace(double place);
// Passages this far up the range are the climaxes.
constexpr double climaxPlace = 0.9;

// How far apart two stretches of music sound (their mean features); below `sameSound` they sound
// alike.
double soundDistance(const BeatFeatures& a, const BeatFeatures& b);
constexpr double sameSound = 1.0;

// A long section starts afresh every this many bars.
constexpr size_t phraseBars = 8;

// The sections of a song from its bars' features, in order, covering every bar.
std::vector<Section> findSections(std::span<const BeatFeatures> bars);
