// One mid-beat frame of every painting kind, pixel for pixel against pictures in tests/golden.
// After a deliberate change to how a beat looks, rewrite them and look at them before committing:
//   KALVORA_UPDATE_GOLDEN=1 build/bin/kalvora_tests --gtest_filter='GoldenFramesTest.*'
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <optional>

#include "app/program.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless/headless_backend.h"
#include "support/picture_compare.h"

namespace {
// The presented frame of a beat whose progress is nearest one half.
Pixmap midBeatFrame(int32_t seed, uint8_t kind, uint8_t brush, int32_t duration, int32_t veil) {
  HeadlessRun run{seed};
  std::optional<Animator> animator;
  run.run([&] { animator.emplace(startUp()); });
  clearScreen();
  animator->setVeilIndex(veil);
  std::vector<float> ts;
  animator->onFrame = [&](float t) { ts.push_back(t); };
  const size_t before = run->frames().size();
  run.run([&] { return animator->animateBeat({0, duration, kind, brush}, millisecs()); });
  size_t nearest = 0;
  for (size_t i = 1; i < ts.size(); ++i) {
    if (std::fabs(ts[i] - 0.5f) < std::fabs(ts[nearest] - 0.5f)) nearest = i;
  }
  EXPECT_EQ(run->frames().size() - before, ts.size());
  return run->frames().at(before + nearest).picture;
}

TEST(GoldenFramesTest, MidBeatFrameOfEveryKind) {
  struct Case {
    const char* name;
    uint8_t kind, brush;
    int32_t veil;
  };
  const Case cases[] = {
      {"zoom", 0, 2, 2},        {"pulse-ring", 1, 5, 3}, {"bloom-ring", 2, 0, 6},
      {"spiral-burst", 3, 4, 1}, {"flashes", 4, 6, 5},
  };
  for (const Case& c : cases) {
    const Pixmap frame = midBeatFrame(2024, c.kind, c.brush, 300, c.veil);
    EXPECT_TRUE(matchesPicture(frame, std::string(KALVORA_TEST_DATA_DIR) + "/golden/" + c.name + ".png"))
        << c.name;
  }
}
}  // namespace
