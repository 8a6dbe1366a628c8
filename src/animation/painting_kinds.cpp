/*
 * Picks the random values of a beat's picture and turns progress into positions, sizes and angles
 * of the copies. Each setUp returns a value that paint then reads in every frame. Four of the
 * kinds compute a frame from t alone and keep nothing between frames; Flashes takes clock readings
 * instead and changes itself as its sub-beats pass.
 */
#include "animation/painting_kinds.h"

#include <cmath>
#include <limits>

#include "images/degrees.h"
#include "images/screen.h"
#include "platform/clock.h"

CopyRing CopyRing::choose(int fewest, int most) {
  CopyRing ring;
  // The count divides 360 below, so fewest must be at least 1. Seven copies stand 51 degrees
  // apart, which leaves 54 for the last gap.
  ring.copyCount = randInt(fewest, most);
  // Whole degrees: with 7 or 11 copies the ring leaves a wider gap before the first copy.
  ring.copySpacing = 360 / ring.copyCount;
  return ring;
}

Zoom Zoom::setUp() {
  Zoom zoom;
  zoom.startAngle = static_cast<float>(randInt(0, 180));
  zoom.turn = static_cast<float>(randInt(-180, 180));
  return zoom;
}

void Zoom::paint(CopyDrawing& drawing, const Image* brush, float t) const {
  // The square root puts half the growth into the first quarter of the beat: t 0.25 gives 2.125, t
  // 1 gives 4.
  const float s = static_cast<float>(0.25f + 3.75f * std::sqrt(static_cast<double>(t)));
  drawing.setScale(s);
  drawing.setRotation(startAngle + t * turn);
  drawing.draw(brush, screenCenter, screenCenter);
}

PulseRing PulseRing::setUp() {
  PulseRing pulse;
  pulse.ring = CopyRing::choose(4, 8);
  pulse.baseScale = 1 + 0.5f * randFloat();
  pulse.firstAngle = static_cast<float>(randInt(-180, 180));
  return pulse;
}

void PulseRing::paint(CopyDrawing& drawing, const Image* brush, float t) const {
  // p runs 0, 1, 0 over the beat: the ring starts at twice baseScale and 1.5 times screenCenter,
  // reaches baseScale and half of screenCenter at t 0.5, then returns.
  const float p = static_cast<float>(sinDeg(180 * t));
  drawing.setScale((2 - p) * baseScale);
  const float r = (1.5f - p) * screenCenter;
  float angle = firstAngle;
  for (int i = 0; i < ring.copyCount; ++i) {
    drawing.setRotation(angle);
    drawing.drawAround(brush, r, angle);
    angle = angle + ring.copySpacing;
  }
}

BloomRing BloomRing::setUp(float lastRingAngle) { return {CopyRing::choose(4, 8), lastRingAngle}; }

void BloomRing::paint(CopyDrawing& drawing, const Image* brush, float t) const {
  const float s = static_cast<float>(0.1f + 1.15f * std::sqrt(static_cast<double>(t)));
  drawing.setScale(s);
  const float radius = 0.6f * screenCenter;
  for (int i = 0; i < ring.copyCount; ++i) {
    const float angle = firstAngle + static_cast<float>(i * ring.copySpacing);
    drawing.setRotation(angle);
    drawing.drawAround(brush, radius, angle);
  }
}

SpiralBurst SpiralBurst::setUp() {
  SpiralBurst spiral;
  spiral.ring = CopyRing::choose(3, 12);
  spiral.startScale = 0.1f;
  spiral.growth = 0.2f + 0.7f * randFloat();
  spiral.startAngle = static_cast<float>(randInt(0, 180));
  spiral.turn = static_cast<float>(randInt(-360, 360));
  spiral.startOrbit = static_cast<float>(randInt(-180, 180));
  spiral.orbitTurn = static_cast<float>(randInt(-180, 180));
  return spiral;
}

void SpiralBurst::paint(CopyDrawing& drawing, const Image* brush, float t) const {
  drawing.setScale(startScale + t * growth);
  drawing.setRotation(startAngle + t * turn);
  // The cut to whole degrees makes the ring move in steps, while the copies' own rotation above
  // stays fractional.
  int a = static_cast<int>(startOrbit + t * orbitTurn);
  const float r = t * screenCenter;
  for (int i = 0; i < ring.copyCount; ++i) {
    drawing.drawAround(brush, r, a);
    a = a + ring.copySpacing;
  }
}

namespace {
void chooseFlashPlacement(Flashes& flashes) {
  flashes.flashRadius = 0.2f + 0.6f * randFloat();
  flashes.scale = 0.2f + 0.8f * randFloat();
}
}  // namespace

// Sub-beats are stretched to share out the beat: 450 ms gives 4 of 112.5 ms. With an infinite
// length, k in paint stays 0 and the flash is drawn in every frame.
Flashes Flashes::setUp(float duration, int32_t beatStart) {
  Flashes flashes;
  chooseFlashPlacement(flashes);
  flashes.angle = static_cast<float>(randInt(-180, 180));
  flashes.shade = randInt(31, 62);
  flashes.subStart = beatStart;
  // Whole milliseconds in 64 bits: a duration near the 32-bit limit still divides safely.
  const int64_t subBeats = static_cast<int64_t>(duration) / 100;
  // A beat shorter than 100 ms is one sub-beat that never ends within it.
  flashes.subLength = subBeats > 0 ? duration / static_cast<float>(subBeats) : std::numeric_limits<float>::infinity();
  return flashes;
}

void Flashes::paint(CopyDrawing& drawing, const Image* brush, const Palette& palette, int hueRow, int32_t now) {
  const float k = static_cast<float>(elapsedMillis(subStart, now)) / subLength;
  if (k < 0.5f) {
    drawing.setBlend(lightBlend);
    drawing.setColor(palette.red[hueRow][shade], palette.green[hueRow][shade], palette.blue[hueRow][shade]);
    drawing.setScale(scale);
    drawing.setRotation(angle);
    drawing.drawAround(brush, flashRadius * screenCenter, angle);
    // No other kind here sets the blend, so additive mode would carry over to later drawing.
    drawing.setBlend(alphaBlend);
  } else if (k >= 1) {
    chooseFlashPlacement(*this);
    angle = angle + static_cast<float>(randInt(90, 150));
    // Counting from this frame means a late frame also delays the sub-beats after it.
    subStart = now;
  }
}
