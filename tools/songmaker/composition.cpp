// The song itself: A minor at 125 BPM, built on i-VI-III-VII (Am F C G) with a break that turns
// to F G and ends on E major so that the return of the main theme lands home on A minor.
#include <array>
#include <cstdint>

#include "arrangement.h"
#include "dsp.h"
#include "score.h"
#include "song_grid.h"

namespace songmaker {
namespace {

struct Chord {
  int bassRoot;               // MIDI, second octave
  std::array<int, 4> voicing;  // close voicing around middle C
};

constexpr Chord kAm{45, {57, 60, 64, 67}};
constexpr Chord kF{41, {53, 57, 60, 64}};
constexpr Chord kC{48, {55, 60, 64, 67}};
constexpr Chord kG{43, {55, 59, 62, 67}};
constexpr Chord kEm{40, {55, 59, 64, 67}};
constexpr Chord kE{40, {56, 59, 64, 68}};

using Progression = std::array<Chord, 4>;  // one chord per bar

Progression progressionFor(const Section& s) {
  if (s.part == Part::Break) return s.variant == 0 ? Progression{kF, kG, kAm, kEm} : Progression{kF, kG, kE, kE};
  if (s.part == Part::Outro && s.variant == 1) return {kAm, kF, kAm, kAm};
  return {kAm, kF, kC, kG};
}

// A phrase of four bars: step (sixteenth) within the phrase, length in steps, MIDI pitch.
struct MelodyNote {
  int step, length, pitch;
};
using Phrase = std::vector<MelodyNote>;

// The call: falls from E to A, climbs back through F, rests on C, and leaves a question on D/B.
const Phrase kThemeCall = {
    {0, 6, 76}, {6, 2, 74}, {8, 4, 72}, {12, 4, 69},                              // Am
    {16, 2, 72}, {18, 2, 74}, {20, 4, 76}, {24, 4, 77}, {28, 2, 76}, {30, 2, 74}, // F
    {32, 12, 76}, {44, 2, 79}, {46, 2, 76},                                       // C
    {48, 6, 74}, {54, 2, 71}, {56, 6, 74},                                        // G
};
// The answer: starts an octave-high A, peaks on A again over F, and hands back to B over G.
const Phrase kThemeAnswer = {
    {0, 6, 81}, {6, 2, 79}, {8, 4, 76}, {12, 4, 72},                 // Am
    {16, 4, 77}, {20, 2, 76}, {22, 2, 77}, {24, 8, 81},              // F
    {32, 4, 79}, {36, 2, 76}, {38, 2, 79}, {40, 8, 76},              // C
    {48, 4, 74}, {52, 2, 76}, {54, 2, 74}, {56, 8, 71},              // G
};
// Long notes over the break, a voice rather than a riff.
const Phrase kBreakLine = {
    {0, 12, 72}, {12, 4, 69},   // F
    {16, 16, 71},               // G
    {32, 8, 72}, {40, 8, 76},   // Am
    {48, 16, 71},               // Em
};
// The theme once more, settling on A instead of asking.
const Phrase kClosing = {
    {0, 6, 76}, {6, 2, 74}, {8, 8, 72},                    // Am
    {16, 4, 69}, {20, 4, 72}, {24, 8, 77},                 // F
    {32, 12, 76}, {44, 4, 74},                             // C
    {48, 6, 74}, {54, 2, 72}, {56, 8, 71},                 // G
};
const Phrase kLastNote = {{0, 28, 69}};

// The diatonic third below a note of A natural minor, for the second voice of the last mains.
int thirdBelow(int pitch) {
  static constexpr std::array<int, 7> scale = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const int pc = pitch % 12;
  for (int i = 0; i < 7; ++i) {
    if (scale[i] == pc) {
      const int lower = scale[(i + 5) % 7];
      int down = pc - lower;
      if (down <= 0) down += 12;
      return pitch - down;
    }
  }
  return pitch - 3;
}

class Composer {
 public:
  Composer() : rng_(0x4b414c564f5241ull) {}

  Score compose() {
    const auto& sections = arrangement();
    score_.frames = static_cast<int>(sections.size()) * kSectionSamples;
    for (int i = 0; i < static_cast<int>(sections.size()); ++i) composeSection(sections[i], i * kSectionSamples);
    return std::move(score_);
  }

 private:
  // ---- drums -------------------------------------------------------------------------------
  void kicks(int at, int fromBeat, int toBeat, float velocity) {
    for (int b = fromBeat; b < toBeat; ++b) score_.kick.push_back({at + beatAt(b), velocity});
  }
  void backbeat(int at, int bars, float velocity) {
    for (int bar = 0; bar < bars; ++bar) {
      score_.snare.push_back({at + bar * kBarSamples + beatAt(1), velocity});
      score_.snare.push_back({at + bar * kBarSamples + beatAt(3), velocity});
    }
  }
  // Hats every `every` sixteenths from step `offset`, with a small random lilt in the velocity.
  void hats(int at, int fromStep, int toStep, int every, int offset, float velocity, bool accentOffbeat) {
    for (int s = fromStep; s < toStep; ++s) {
      if ((s - offset) % every != 0) continue;
      float v = velocity * (0.85f + 0.15f * rng_.uniform());
      if (accentOffbeat && s % 4 == 2) v *= 1.35f;
      score_.closedHat.push_back({at + stepAt(s), v});
    }
  }
  void openHatsOnOffbeats(int at, int fromBeat, int toBeat, float velocity) {
    for (int b = fromBeat; b < toBeat; ++b) score_.openHat.push_back({at + beatAt(b) + kBeatSamples / 2, velocity});
  }
  // The fill in the last bar: a stab on beat 13 (index 12), nothing on 14, snares 8ths then 16ths.
  void fillBar(int at) {
    const int bar = at + beatAt(12);
    score_.kick.push_back({bar, 1.0f});
    score_.crash.push_back({bar, 0.8f});
    score_.snare.push_back({bar, 0.9f});
    for (int i = 0; i < 2; ++i) score_.snare.push_back({bar + beatAt(2) + i * 2 * kStepSamples, 0.55f + 0.1f * i});
    for (int i = 0; i < 4; ++i) score_.snare.push_back({bar + beatAt(3) + i * kStepSamples, 0.6f + 0.1f * i});
  }

  // ---- pitched parts -----------------------------------------------------------------------
  void padChords(int at, const Progression& p, float velocity, float brightFrom, float brightTo, int bars = 4) {
    for (int bar = 0; bar < bars; ++bar) {
      const float bright = brightFrom + (brightTo - brightFrom) * bar / 3.0f;
      for (int pitch : p[bar].voicing)
        score_.pad.push_back({at + bar * kBarSamples, kBarSamples, pitch, velocity, bright});
    }
  }
  // Eighths on the root with an octave jump, the drive of the mains.
  void drivingBass(int at, const Progression& p, float bright, int bars = 4) {
    static constexpr std::array<int, 8> octave = {0, 0, 12, 0, 0, 0, 12, 0};
    for (int bar = 0; bar < bars; ++bar)
      for (int e = 0; e < 8; ++e) {
        const float v = e % 2 == 0 ? 0.75f : 0.95f;
        score_.bass.push_back({at + bar * kBarSamples + e * 2 * kStepSamples, kStepSamples * 3 / 2,
                               p[bar].bassRoot + octave[e], v, bright});
      }
  }
  void heldBass(int at, const Progression& p, float velocity, int bars = 4) {
    for (int bar = 0; bar < bars; ++bar)
      score_.bass.push_back({at + bar * kBarSamples, kBarSamples - kStepSamples, p[bar].bassRoot, velocity, 0.2f});
  }
  // Sixteenth arpeggio up and down the chord an octave above the pad.
  void arpeggio(int at, const Progression& p, float velocity, float bright, int fromStep = 0, int toStep = 64) {
    static constexpr std::array<int, 8> order = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int s = fromStep; s < toStep; ++s) {
      const Chord& c = p[s / kStepsPerBar];
      const int pitch = c.voicing[order[s % 8]] + 12;
      const float accent = s % 4 == 0 ? 1.0f : 0.7f;
      score_.pluck.push_back({at + stepAt(s), kStepSamples, pitch, velocity * accent, bright});
    }
  }
  void melody(int at, const Phrase& phrase, float velocity, float bright, bool harmony) {
    for (const auto& n : phrase) {
      score_.lead.push_back({at + stepAt(n.step), stepAt(n.length), n.pitch, velocity, bright});
      if (harmony) score_.lead.push_back({at + stepAt(n.step), stepAt(n.length), thirdBelow(n.pitch), velocity * 0.55f, bright * 0.8f});
    }
  }

  void composeSection(const Section& s, int at) {
    const Progression p = progressionFor(s);
    // In a fill the band stops after the stab on beat 13: patterns run to the end of beat 12.
    const int endBeat = s.fill ? 12 : 16;
    const int endStep = endBeat * 4;
    switch (s.part) {
      case Part::Intro:
        // The filters open bar by bar until the drums come in.
        padChords(at, p, 1.0f, s.variant == 0 ? 0.15f : 0.4f, s.variant == 0 ? 0.4f : 0.6f);
        arpeggio(at, p, s.variant == 0 ? 0.6f : 0.65f, s.variant == 0 ? 0.25f : 0.45f);
        if (s.variant == 0) {
          hats(at, 32, 64, 4, 2, 0.35f, false);  // the hats come in for the second half
        } else {
          kicks(at, 0, 16, 0.85f);
          hats(at, 0, 64, 4, 2, 0.55f, false);
          heldBass(at, p, 0.5f);
        }
        break;
      case Part::Build:
        padChords(at, p, 0.8f, 0.5f, 0.65f);
        drivingBass(at, p, s.variant == 0 ? 0.35f : 0.5f, s.fill ? 3 : 4);
        kicks(at, 0, endBeat, 0.95f);
        backbeat(at, s.fill ? 3 : 4, 0.65f);
        if (s.variant == 0) {
          hats(at, 0, 64, 2, 0, 0.5f, true);
          arpeggio(at, p, 0.45f, 0.5f);
        } else {
          hats(at, 0, endStep, 1, 0, 0.42f, true);
          arpeggio(at, p, 0.5f, 0.6f, 0, endStep);
          melody(at, {{32, 12, 76}, {44, 2, 79}, {46, 2, 76}}, 0.6f, 0.5f, false);  // a first glimpse
        }
        if (s.fill) fillBar(at);
        break;
      case Part::Main: {
        const bool late = s.variant >= 2;
        score_.crash.push_back({at, 0.9f});
        padChords(at, p, 0.75f, 0.7f, 0.8f);
        drivingBass(at, p, late ? 0.7f : 0.6f, s.fill ? 3 : 4);
        kicks(at, 0, endBeat, 1.0f);
        backbeat(at, s.fill ? 3 : 4, 0.85f);
        hats(at, 0, endStep, late ? 1 : 2, 0, 0.45f, true);
        openHatsOnOffbeats(at, 0, endBeat, late ? 0.5f : 0.4f);
        if (late) arpeggio(at, p, 0.35f, 0.7f, 0, endStep);
        const bool answer = s.variant % 2 == 1;
        melody(at, answer ? kThemeAnswer : kThemeCall, 0.85f, late ? 0.85f : 0.7f, late);
        if (s.fill) {
          fillBar(at);
          score_.bass.push_back({at + beatAt(12), 2 * kBeatSamples, p[3].bassRoot, 1.0f, 0.8f});
        }
        break;
      }
      case Part::Break:
        padChords(at, p, 0.9f, 0.3f, s.variant == 0 ? 0.45f : 0.7f);
        heldBass(at, p, 0.6f, s.fill ? 3 : 4);
        arpeggio(at, p, 0.55f, s.variant == 0 ? 0.3f : 0.55f, 0, endStep);
        if (s.variant == 0) {
          melody(at, kBreakLine, 0.55f, 0.35f, false);
        } else {
          // The way back: kick from bar two, snare eighths in bar three, the fill in bar four,
          // under a noise sweep that rises through the whole section.
          kicks(at, 4, endBeat, 0.8f);
          for (int e = 0; e < 8; ++e) score_.snare.push_back({at + 2 * kBarSamples + e * 2 * kStepSamples, 0.3f + 0.05f * e});
          score_.riser.push_back({at, kSectionSamples, 0, 0.6f, 1.0f});
          fillBar(at);
        }
        break;
      case Part::Outro:
        if (s.variant == 0) {
          score_.crash.push_back({at, 0.7f});
          padChords(at, p, 0.8f, 0.7f, 0.5f);
          drivingBass(at, p, 0.45f);
          kicks(at, 0, 16, 0.95f);
          backbeat(at, 4, 0.6f);
          hats(at, 0, 64, 2, 0, 0.4f, true);
          melody(at, kClosing, 0.8f, 0.6f, false);
        } else {
          padChords(at, p, 0.8f, 0.45f, 0.1f, 3);
          // The last chord rings out over the final bar.
          for (int pitch : p[3].voicing) score_.pad.push_back({at + 3 * kBarSamples, kBarSamples / 2, pitch, 0.7f, 0.1f});
          heldBass(at, p, 0.5f, 3);
          kicks(at, 0, 8, 0.8f);
          hats(at, 0, 32, 4, 2, 0.3f, false);
          arpeggio(at, p, 0.45f, 0.3f, 0, 48);
          melody(at, kLastNote, 0.6f, 0.4f, false);
        }
        break;
    }
  }

  Rng rng_;
  Score score_;
};

}  // namespace

Score composeSong() { return Composer().compose(); }

}  // namespace songmaker
