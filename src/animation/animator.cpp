// One beat: its set-up, then frames until its time is over. Everything a frame shows follows the
// beat's progress t, so a beat stretches to any length and a slow frame only makes the next one
// jump further.
#include "animation/animator.h"

#include <cmath>

#include "images/screen.h"
#include "platform/graphics.h"
#include "platform/outcome.h"
#include "platform/playback_clock.h"
#include "platform/window.h"
#include "platform/window_state.h"

Animator::Animator(std::shared_ptr<const AnimationLooks> looks, int32_t veilIndex, TimerPtr frameTimer)
    : Animator(std::move(looks), veilIndex, std::move(frameTimer), playbackMillis, currentCanvas) {}

Animator::Animator(std::shared_ptr<const AnimationLooks> looks, int32_t veilIndex, TimerPtr frameTimer, Clock clock,
                   CanvasSource canvas)
    : looks_(std::move(looks)),
      veilIndex_(veilIndex),
      frameTimer_(std::move(frameTimer)),
      clock_(std::move(clock)),
      canvas_(std::move(canvas)),
      hue_(initialHue()) {}

void Animator::nextVeil() {
  canvas_().clear();
  nextVeilOverPicture();
}

void Animator::nextVeilOverPicture() { veilIndex_ = veilIndex_ % 6 + 1; }

bool Animator::beginBeat(const BeatRecord& beat, int32_t beatStart) {
  uint8_t paintingIndex = beat.painting;
  uint8_t brushIndex = beat.brush;
  chooseBeatLook(beat.fullVariety, paintingIndex, brushIndex, hue_);
  shade_ = chooseBeatShade();
  beatStart_ = beatStart;
  duration_ = static_cast<float>(beat.duration);
  painting_.reset();
  // Only a hand-made beat script holds such beats; they pass without a frame.
  if (paintingIndex >= paintingKindCount || !(duration_ > 0)) return false;
  switch (paintingIndex) {
    case zoomPainting: painting_ = Zoom::setUp(); break;
    case pulseRingPainting: {
      const PulseRing pulse = PulseRing::setUp();
      ringAngle_ = pulse.firstAngle;
      painting_ = pulse;
      break;
    }
    case bloomRingPainting: painting_ = BloomRing::setUp(ringAngle_); break;
    case spiralBurstPainting: {
      const SpiralBurst spiral = SpiralBurst::setUp();
      ringAngle_ = spiral.startOrbit;
      painting_ = spiral;
      break;
    }
    default: painting_ = Flashes::setUp(duration_, beatStart_); break;
  }
  // A brush index that names no brush paints the veil and the rim only.
  brush_ = brushIndex < looks_->brushes.size() ? looks_->brushes[brushIndex].get() : nullptr;
  return true;
}

bool Animator::drawFrame(int32_t now) {
  if (!painting_) return false;
  float t = static_cast<float>(elapsedMillis(beatStart_, now)) / duration_;
  if (t > 1) return false;
  if (onFrame) onFrame(t);
  // A beat whose start lies ahead (after a beat that drew nothing) holds its first look until
  // then, which keeps every palette row and column, and every square root, in range.
  if (t < 0) t = 0;
  Canvas& canvas = canvas_();
  drawVeil(canvas);
  CopyDrawing drawing(canvas, onCopy);
  if (auto* flashes = std::get_if<Flashes>(&*painting_)) {
    flashes->paint(drawing, brush_, looks_->palette, hue_.row, clock_());
  } else {
    frameColor(drawing, t);
    std::visit(
        [&](auto& kind) {
          if constexpr (!std::is_same_v<std::decay_t<decltype(kind)>, Flashes>) kind.paint(drawing, brush_, t);
        },
        *painting_);
  }
  drawRimOverlay(canvas);
  return true;
}

Outcome Animator::animateBeat(const BeatRecord& beat, int32_t beatStart) {
  if (!beginBeat(beat, beatStart)) return Outcome::goOn();
  for (;;) {
    if (stopRequested()) return Outcome::quit();
    if (beforeFrame && !beforeFrame()) return Outcome::goOn();
    if (!drawFrame(clock_())) return Outcome::goOn();
    presentFrame();
    ++framesShown_;
    waitTimer(frameTimer_);
  }
}

void Animator::showEmptyFrame() {
  Canvas& canvas = canvas_();
  canvas.clear();
  drawRimOverlay(canvas);
  presentFrame();
  ++framesShown_;
}

// Darkens the picture so far with the current fade veil, leaving fading trails.
void Animator::drawVeil(Canvas& canvas) const {
  canvas.setColor(0, 0, 0);
  // veilIndex is 1..6 whenever the player moves it on; an index outside the veils draws none.
  if (veilIndex_ >= 0 && veilIndex_ < static_cast<int32_t>(looks_->veils.size())) {
    canvas.drawImage(*looks_->veils[veilIndex_], screenCenter, screenCenter);
  }
}

// The colour that glides along the palette over the beat; t within 0..1.
void Animator::frameColor(CopyDrawing& drawing, float t) const {
  const int row = static_cast<int>(
      std::fmod(static_cast<double>(hue_.row) + static_cast<double>(t) * hue_.step + 192.0, 192.0));
  const int column = static_cast<int>(static_cast<float>(shade_.column) + t * static_cast<float>(shade_.change));
  const Palette& p = looks_->palette;
  drawing.setColor(p.red[row][column], p.green[row][column], p.blue[row][column]);
}

// The rim overlay on top, with the drawing state back at scale 1, rotation 0, white.
void Animator::drawRimOverlay(Canvas& canvas) const {
  canvas.setScale(1, 1);
  canvas.setRotation(0);
  canvas.setColor(255, 255, 255);
  canvas.drawImage(*looks_->veils[0], screenCenter, screenCenter);
}
