#pragma once
// A started program under the headless backend, with the frames and brush copies of the beats its
// animator animates written down.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "animation/animator.h"
#include "animation/copy_drawing.h"
#include "app/program.h"
#include "platform/clock.h"
#include "platform/headless/headless_backend.h"

class BeatFixture : public ::testing::Test {
 protected:
  static constexpr int32_t startTime = 5000;

  struct WatchedFrame {
    float t;
    int32_t time;  // virtual time at which the frame began
    std::vector<BrushCopy> copies;
  };

  void SetUp() override {
    ASSERT_FALSE(run.run([&] { animator.emplace(startUp()); }).has_value());
    animator->onFrame = [this](float t) { frames.push_back({t, millisecs(), {}}); };
    animator->onCopy = [this](const BrushCopy& copy) { frames.back().copies.push_back(copy); };
  }

  // Animates one beat whose start lies startOffset ms from now; the exit status if it ended the
  // program.
  std::optional<int> beat(uint8_t variety, int32_t duration, uint8_t painting, uint8_t brush,
                          int32_t startOffset = 0) {
    frames.clear();
    return run.run([&] { return animator->animateBeat({variety, duration, painting, brush}, millisecs() + startOffset); });
  }

  const Image* brush(int index) const { return animator->looks().brushes[index].get(); }

  HeadlessRun run{startTime};
  std::optional<Animator> animator;
  std::vector<WatchedFrame> frames;
};

// Brush copies drawn straight by a painting kind on a scratch canvas, written down.
struct WatchedCopies {
  WatchedCopies() : drawing(canvas, watcher) {}
  Canvas canvas{640, 640};
  std::vector<BrushCopy> copies;
  BrushCopyWatcher watcher = [this](const BrushCopy& copy) { copies.push_back(copy); };
  CopyDrawing drawing;
};
