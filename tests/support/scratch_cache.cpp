// Every test runs with a cache folder of its own process, never the user's: songs played without
// a script leave their analysed schedules there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/scratch_folder.h"

namespace {
class ScratchCache : public testing::Environment {
 public:
  void SetUp() override {
    folder_ = makeScratchFolder("kalvora-test-cache");
    setenv("XDG_CACHE_HOME", folder_.c_str(), 1);
  }
  void TearDown() override {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

 private:
  std::filesystem::path folder_;
};

[[maybe_unused]] testing::Environment* const scratchCache = testing::AddGlobalTestEnvironment(new ScratchCache);
}  // namespace
