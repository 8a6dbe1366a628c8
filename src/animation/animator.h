#pragma once
// The beat animation: it owns everything that carries from frame to frame and from beat to beat
// (the fade veil in use, the hue and shade, the painting of the current beat and the angle the
// next blooming ring starts at) and turns each beat into frames on its canvas.
//
// The beat player drives it through BeatPainter: animateBeat runs a beat's own frame loop,
// paced by the frame timer, until the beat's time is over. A caller that keeps its own frame
// times (a video export) drives it with beginBeat and drawFrame instead. Time is read through the
// clock it is given (the playback clock in the program), and every frame is drawn on the canvas
// it is given (the window's back buffer in the program).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "animation/animation_state.h"
#include "animation/beat_painter.h"
#include "animation/copy_drawing.h"
#include "animation/painting_kinds.h"
#include "animation/palette.h"
#include "images/brush_images.h"
#include "images/veil_images.h"
#include "platform/canvas/canvas.h"
#include "platform/clock.h"

// The pictures and colours the animation paints with, made once at start-up.
struct AnimationLooks {
  VeilImages veils;  // 0 the rim overlay, 1 to 6 the fade veils
  BrushImages brushes;
  Palette palette;
};

class Animator : public BeatPainter {
 public:
  using Clock = std::function<int32_t()>;
  using CanvasSource = std::function<Canvas&()>;

  // Starts from `veilIndex` (1 to 6) and a random hue. Defaults: the playback clock and the
  // window's back buffer.
  Animator(std::shared_ptr<const AnimationLooks> looks, int32_t veilIndex, TimerPtr frameTimer);
  Animator(std::shared_ptr<const AnimationLooks> looks, int32_t veilIndex, TimerPtr frameTimer, Clock clock,
           CanvasSource canvas);

  void nextVeil() override;
  void nextVeilOverPicture() override;
  // Returns when the beat's time is over; quit at once on Escape or a close request. A
  // painting index outside 0..4 or a duration of 0 or less returns at once without a frame; a
  // brush index outside 0..6 paints frames without brush copies.
  Outcome animateBeat(const BeatRecord& beat, int32_t beatStart) override;

  // The beat's set-up; false when it draws no frame at all (no painting, or no time).
  bool beginBeat(const BeatRecord& beat, int32_t beatStart);
  // The frame of the current beat at clock time `now`, drawn on the canvas (veil, copies, rim);
  // false, with nothing drawn, once the beat's time is over.
  bool drawFrame(int32_t now);
  // The first frame of an animation without beats: black with the rim overlay, shown at once.
  void showEmptyFrame();

  int framesShown() const { return framesShown_; }
  // The current beat's start on the clock and its duration.
  int32_t beatStart() const { return beatStart_; }
  float beatDuration() const { return duration_; }
  const TimerPtr& frameTimer() const { return frameTimer_; }
  const AnimationLooks& looks() const { return *looks_; }
  int32_t veilIndex() const { return veilIndex_; }
  HueState hue() const { return hue_; }
  ShadeState shade() const { return shade_; }
  // For a tool or a test that starts from a chosen veil or colour.
  void setVeilIndex(int32_t veilIndex) { veilIndex_ = veilIndex; }
  void setHue(HueState hue) { hue_ = hue; }

  // Asked before every frame of animateBeat, after Escape and a close request: false ends the
  // beat at once (the song was sought or left). It may wait (a pause).
  std::function<bool()> beforeFrame;
  // Told of every frame a beat draws, with its progress t, before its veil.
  std::function<void(float t)> onFrame;
  // Told of every brush copy drawn.
  BrushCopyWatcher onCopy;

 private:
  void drawVeil(Canvas& canvas) const;
  void drawRimOverlay(Canvas& canvas) const;
  void frameColor(CopyDrawing& drawing, float t) const;

  std::shared_ptr<const AnimationLooks> looks_;
  int32_t veilIndex_;
  TimerPtr frameTimer_;
  Clock clock_;
  CanvasSource canvas_;
  int framesShown_ = 0;

  HueState hue_;
  ShadeState shade_;
  float ringAngle_ = 0;  // where the last pulsing ring or spiral began: the next bloom starts there

  // The current beat.
  int32_t beatStart_ = 0;
  float duration_ = 0;
  std::optional<Painting> painting_;
  const Image* brush_ = nullptr;
};
