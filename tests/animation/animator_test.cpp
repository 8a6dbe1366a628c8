// The animator as the beat player drives it.
#include <gtest/gtest.h>

#include "animation/animator.h"
#include "images/veil_images.h"
#include "platform/headless/headless_backend.h"
#include "platform/window.h"
#include "platform/window_state.h"

namespace {
TEST(Animator, NextVeilClearsAndCyclesOneToSixAndOverThePictureOnlyCycles) {
  for (bool overPicture : {false, true}) {
    for (auto [before, after] : {std::pair{6, 1}, {3, 4}, {1, 2}, {5, 6}}) {
      SCOPED_TRACE(testing::Message() << before << (overPicture ? " over the picture" : ""));
      HeadlessRun run(0);
      openWindow(64, 64, true, 60, 0);
      currentCanvas().pixels()[5] = 0xFFFFFFFFu;
      veilIndex = before;
      Animator animator;
      overPicture ? animator.nextVeilOverPicture() : animator.nextVeil();
      EXPECT_EQ(veilIndex, after);
      EXPECT_EQ(currentCanvas().pixel(5, 0), overPicture ? 0xFFFFFFFFu : 0xFF000000u);
    }
  }
}
}  // namespace
