#include "beat_plan.h"

#include <array>

#include "arrangement.h"
#include "song_grid.h"

namespace songmaker {
namespace {

constexpr BeatRecord beat(Painting p, Brush b, int beats = 1) { return {0, kBeatMs * beats, p, b}; }
constexpr BeatRecord halfBeat(Painting p, Brush b) { return {0, kBeatMs / 2, p, b}; }
constexpr BeatRecord anything() { return {1, kBeatMs, kZoom, kCircle}; }

// One record per beat of a section that runs straight through.
BeatSchedule plainSection(const Section& s) {
  BeatSchedule out;
  for (int b = 0; b < kBeatsPerSection; ++b) {
    const int inBar = b % kBeatsPerBar;
    const int bar = b / kBeatsPerBar;
    const bool downbeat = inBar == 0;
    const bool snareBeat = inBar == 1 || inBar == 3;
    switch (s.part) {
      case Part::Intro:
        // Soft rings grow with the pads; each bar opens with a slow zoom.
        if (downbeat) out.push_back(beat(kZoom, s.variant == 0 ? kCircle : kRing));
        else out.push_back(beat(kBloomRing, inBar == 2 ? kRing : kCircle));
        break;
      case Part::Build:
        if (downbeat) out.push_back(beat(kZoom, kStar));
        else if (snareBeat && s.variant == 1) out.push_back(beat(kFlashes, kDots));  // sixteenth hats
        else out.push_back(beat(kSpiralBurst, inBar == 2 ? kTriangles : kStar));
        break;
      case Part::Main: {
        // The chorus pulses; each chord of the bar has a brush of its own.
        static constexpr std::array<Brush, 4> perBar = {kFrame, kSquare, kStar, kCircle};
        const bool late = s.variant >= 2;
        if (downbeat) out.push_back(beat(kZoom, kRing));
        else if (late && snareBeat) out.push_back(beat(kFlashes, kDots));  // hats in sixteenths
        else if (late && s.variant == 3 && inBar == 2) out.push_back(anything());
        else out.push_back(beat(kPulseRing, perBar[bar]));
        break;
      }
      case Part::Break:
        if (downbeat) out.push_back(beat(kBloomRing, kRing));
        else if (s.variant == 1 && bar >= 1) out.push_back(beat(kSpiralBurst, bar == 1 ? kTriangles : kStar));  // the kick is back
        else if (inBar == 2 && s.variant == 0) out.push_back(anything());
        else out.push_back(beat(kBloomRing, bar % 2 == 0 ? kCircle : kSquare));
        break;
      case Part::Outro:
        if (downbeat) out.push_back(beat(kZoom, s.variant == 0 ? kFrame : kCircle));
        else if (s.variant == 0) out.push_back(beat(inBar == 2 ? kSpiralBurst : kPulseRing, kTriangles));
        else out.push_back(beat(kBloomRing, bar < 2 ? kRing : kCircle));
        break;
    }
  }
  return out;
}

}  // namespace

BeatSchedule planBeats() {
  BeatSchedule beats;
  for (const Section& s : arrangement()) {
    BeatSchedule section = plainSection(s);
    if (s.fill) {
      // The stab on beat 13 rings through the rest on beat 14 as one long zoom; beat 15 flashes
      // with the snare eighths, and the sixteenths of beat 16 get two half beats. One record
      // fewer and one more: the section keeps its 16 records and its length.
      section.resize(12);
      section.push_back(beat(kZoom, kStar, 2));
      section.push_back(beat(kFlashes, kTriangles));
      section.push_back(halfBeat(kFlashes, kDots));
      section.push_back(halfBeat(kSpiralBurst, kDots));
    }
    beats.insert(beats.end(), section.begin(), section.end());
  }
  return beats;
}

}  // namespace songmaker
