#pragma once
// The five ways a beat places copies of its brush about the window centre. Each kind is a small
// value: its set-up, run once when the beat begins, draws what it keeps for the beat; its drawing
// step paints every frame between the veil and the rim overlay with the beat's progress t (0 at
// its start, 1 at its end).
#include <cstdint>
#include <variant>

#include "animation/copy_drawing.h"
#include "animation/palette.h"
#include "schedule/beat_schedule.h"

enum PaintingKind : int {
  zoomPainting,
  pulseRingPainting,
  bloomRingPainting,
  spiralBurstPainting,
  flashesPainting,
};
static_assert(flashesPainting + 1 == paintingKindCount);

// How many copies a ring gets and how far apart they stand.
struct CopyRing {
  int32_t copyCount = 0;
  int32_t copySpacing = 0;  // whole degrees between neighbouring copies
  static CopyRing choose(int fewest, int most);
};

// One copy at the centre that grows from a quarter to four times its size, fast at first, while
// it turns by up to half a turn either way.
struct Zoom {
  float startAngle = 0;
  float turn = 0;
  static Zoom setUp();
  void paint(CopyDrawing& drawing, const Image* brush, float t) const;
};

// A ring of radially standing copies that comes in from beyond the rim to 160 pixels and goes out
// again once per beat, shrinking to its base size on the way in.
struct PulseRing {
  CopyRing ring;
  float baseScale = 1;
  float firstAngle = 0;  // the angle of the first copy
  static PulseRing setUp();
  void paint(CopyDrawing& drawing, const Image* brush, float t) const;
};

// A ring at a fixed radius whose copies grow, quickly at first. It picks no angle of its own: it
// blooms where the last pulsing ring or spiral began.
struct BloomRing {
  CopyRing ring;
  float firstAngle = 0;
  static BloomRing setUp(float lastRingAngle);
  void paint(CopyDrawing& drawing, const Image* brush, float t) const;
};

// Copies that fly straight out from the centre to the rim while the ring they form turns in whole
// degrees and all of them turn alike.
struct SpiralBurst {
  CopyRing ring;
  float startScale = 0.1f;
  float growth = 0;
  float startAngle = 0;  // how the copies are turned
  float turn = 0;
  float startOrbit = 0;  // where the first copy flies
  float orbitTurn = 0;
  static SpiralBurst setUp();
  void paint(CopyDrawing& drawing, const Image* brush, float t) const;
};

// One radially standing copy at a time, painted additively in the first half of each sub-beat of
// about 100 ms, jumping 90 to 150 degrees on for the next. Under the veils each flash piles up
// brightness for a few frames and then fades. It keeps its own clock of sub-beats, counted from
// the beat's start.
struct Flashes {
  float flashRadius = 0;  // distance from the centre, a fraction of screenCenter
  float scale = 1;
  float angle = 0;
  int32_t shade = 31;     // the palette column, the pure hue or lighter, for the whole beat
  int32_t subStart = 0;   // clock time at which the current sub-beat began
  float subLength = 0;    // milliseconds per sub-beat
  static Flashes setUp(float duration, int32_t beatStart);
  // `now` is a fresh clock reading; a sub-beat that is over prepares the next flash and draws none.
  void paint(CopyDrawing& drawing, const Image* brush, const Palette& palette, int hueRow, int32_t now);
};

using Painting = std::variant<Zoom, PulseRing, BloomRing, SpiralBurst, Flashes>;
