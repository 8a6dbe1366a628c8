#pragma once
// The beat animation as the player drives it.
#include <cstdint>

#include "animation/beat_painter.h"

class Animator : public BeatPainter {
 public:
  void nextVeil() override;
  void nextVeilOverPicture() override;
  void animateBeat(const BeatRecord& beat, int32_t beatStart) override;
};
