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

// The sections of a song from its bars' features, in order, covering every bar.
std::vector<Section> findSections(std::span<const BeatFeatures> bars);
