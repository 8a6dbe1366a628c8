// Work set aside on a thread of its own: its result comes back, and a stop is answered while the
// work is still held up (as opening a file on a stalled file system is), without waiting for it.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>

#include "export/work_aside.h"

namespace {
TEST(WorkAside, GivesTheResultOrAnswersAStopWhileTheWorkIsHeldUp) {
  std::atomic<bool> stop{false};
  EXPECT_EQ(workAside<std::string>([](const std::function<bool()>&) { return std::string("done"); }, stop), "done");

  // Held up until released: the caller's stop comes meanwhile.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<bool> toldToStop;
  std::future<bool> told = toldToStop.get_future();
  std::promise<void> began;
  std::future<void> hasBegun = began.get_future();
  std::thread stopper([&] {
    hasBegun.wait();
    stop = true;
  });
  const std::optional<int> result = workAside<int>(
      [&began, released, &toldToStop](const std::function<bool()>& stopWanted) {
        began.set_value();
        released.wait();
        toldToStop.set_value(stopWanted());
        return 1;
      },
      stop);
  stopper.join();
  EXPECT_EQ(result, std::nullopt) << "returned only once the work was done";
  release.set_value();
  EXPECT_TRUE(told.get()) << "the work, once it went on, was told that no one waits for it";
}
}  // namespace
