#pragma once
// A started program under the headless backend, with the frames and brush copies of the beats it
// animates written down.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "animation/beat_animation.h"
#include "animation/copy_drawing.h"
#include "app/beat_player.h"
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
    ASSERT_FALSE(run.run(startUp).has_value());
    beatFrameWatcher = [this](float t) { frames.push_back({t, millisecs(), {}}); };
    brushCopyWatcher = [this](const BrushCopy& copy) {
      if (frames.empty()) {
        looseCopies.push_back(copy);
      } else {
        frames.back().copies.push_back(copy);
      }
    };
  }

  void TearDown() override {
    beatFrameWatcher = nullptr;
    brushCopyWatcher = nullptr;
  }

  // Animates one beat whose start lies startOffset ms from now; the exit status if it ended the
  // program.
  std::optional<int> beat(uint8_t variety, float duration, uint8_t painting, uint8_t brush,
                          int32_t startOffset = 0) {
    frames.clear();
    beatStart = millisecs() + startOffset;
    return run.run([&] { animateBeat(variety, duration, painting, brush); });
  }

  HeadlessRun run{startTime};
  std::vector<WatchedFrame> frames;
  std::vector<BrushCopy> looseCopies;  // copies drawn outside a beat's frame loop
};
