// The form of the song: which section follows which. Both the music and the beat script are
// derived from this one list, so a section change in the audio is always a veil change on screen.
#pragma once

#include <vector>

namespace songmaker {

enum class Part { Intro, Build, Main, Break, Outro };

struct Section {
  Part part;
  int variant;  // 0, 1, ... within its part: the same part grows from one section to the next
  // Ends in a fill: a stab on beat 13 that rings through beat 14, snare eighths on beat 15 and
  // sixteenths on beat 16.
  bool fill;
};

const std::vector<Section>& arrangement();

inline int sectionCount() { return static_cast<int>(arrangement().size()); }

}  // namespace songmaker
