// Each layer of src/ is a library of its own and may include only itself and the layers below
// it: the canvas knows nothing else, the platform services nothing of the program or of their
// backends, the images nothing of the animation, the animation and the live capture-to-beats
// glue nothing of the program shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace {

struct Layer {
  std::string folder;              // below src/, files directly in it
  std::set<std::string> mayUse;    // folders whose headers it may include, besides its own
};

const Layer layers[] = {
    {"platform/canvas", {}},
    {"audio", {}},
    {"schedule", {}},
    {"analysis", {"schedule"}},
    {"autoscript", {"analysis", "audio", "schedule"}},
    {"beats", {"autoscript", "analysis", "audio", "schedule"}},
    {"live", {"analysis", "schedule"}},
    {"platform", {"platform/canvas", "audio"}},
    {"platform/sdl", {"platform", "platform/canvas", "audio"}},
    {"platform/headless", {"platform", "platform/canvas", "audio"}},
    {"images", {"platform", "platform/canvas", "schedule"}},
    {"animation", {"images", "platform", "platform/canvas", "schedule"}},
    {"recorder", {"app", "platform", "platform/canvas", "audio", "schedule"}},
    {"app", {"animation", "images", "recorder", "live", "platform", "platform/canvas", "audio", "analysis", "autoscript",
             "schedule"}},
    {"export", {"app", "animation", "images", "platform", "platform/headless", "platform/canvas", "audio",
                "schedule"}},
};

TEST(Layers, EachIncludesOnlyItselfAndTheLayersBelow) {
  const std::filesystem::path src = std::filesystem::path(KALVORA_TEST_DATA_DIR) / ".." / "src";
  const std::regex include(R"(^\s*#\s*include\s*"(.+)/[^/]+")");
  int filesRead = 0;
  for (const Layer& layer : layers) {
    for (const auto& entry : std::filesystem::directory_iterator(src / layer.folder)) {
      if (!entry.is_regular_file()) continue;
      const std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      ++filesRead;
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, include)) continue;
        const std::string used = match[1];
        EXPECT_TRUE(used == layer.folder || layer.mayUse.contains(used))
            << layer.folder << "/" << entry.path().filename().string() << ":" << number << " includes " << used;
      }
    }
  }
  EXPECT_GT(filesRead, 0) << "no sources found under " << src;
}

}  // namespace
