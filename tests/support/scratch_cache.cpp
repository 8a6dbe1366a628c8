// Every test runs with an empty cache folder of its own, never the user's nor an earlier test's:
// songs played without a script leave their analysed schedules there, and a test that asks what
// the cache holds must find only what it put there itself, however many tests ran before it in
// the same process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/scratch_folder.h"

namespace {
class ScratchCache : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override {
    folder_ = makeScratchFolder("kalvora-test-cache");
    setenv("XDG_CACHE_HOME", folder_.c_str(), 1);
  }
  void OnTestEnd(const testing::TestInfo&) override {
    if (folder_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    folder_.clear();
  }

 private:
  std::filesystem::path folder_;
};

[[maybe_unused]] const bool scratchCache = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new ScratchCache);
  return true;
}();
}  // namespace
