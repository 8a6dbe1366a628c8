// The animator as the beat player drives it.
#include <gtest/gtest.h>

#include <optional>

#include "animation/animator.h"
#include "app/program.h"
#include "platform/headless/headless_backend.h"
#include "platform/window_state.h"

namespace {
// Veil 6 is followed by 1 in both variants. They differ only in the canvas: nextVeil leaves it
// opaque black, while nextVeilOverPicture keeps what was there.
TEST(Animator, NextVeilClearsAndCyclesOneToSixAndOverThePictureOnlyCycles) {
  HeadlessRun run(0);
  std::optional<Animator> animator;
  run.run([&] { animator.emplace(startUp()); });
  for (bool overPicture : {false, true}) {
    for (auto [before, after] : {std::pair{6, 1}, {3, 4}, {1, 2}, {5, 6}}) {
      SCOPED_TRACE(testing::Message() << before << (overPicture ? " over the picture" : ""));
      // Index 5 in the pixel array is x 5 in row 0, the pixel read back below. It is set to white
      // anew for each case because nextVeil blackens it.
      currentCanvas().pixels()[5] = 0xFFFFFFFFu;
      animator->setVeilIndex(before);
      overPicture ? animator->nextVeilOverPicture() : animator->nextVeil();
      EXPECT_EQ(animator->veilIndex(), after);
      EXPECT_EQ(currentCanvas().pixel(5, 0), overPicture ? 0xFFFFFFFFu : 0xFF000000u);
    }
  }
}
}  // namespace
