// Each layer of src/ is a library of its own, linked only to the layers below it, and may include
// only itself and what it links (directly or through those): the canvas knows nothing else, the
// platform services nothing of the program or of their backends, the images nothing of the
// animation, the recorder nothing of the program shell. The build writes down what each layer
// links (tests/CMakeLists.txt); this reads it and every include.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;

// Each layer's folder below src/ with the folders of the layers it links directly.
std::map<std::string, std::set<std::string>> linkedLayers() {
  std::map<std::string, std::set<std::string>> links;
  std::ifstream in(KALVORA_LAYER_LINKS);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string folder, linked;
    if (!(words >> folder)) continue;
    std::set<std::string>& uses = links[folder];
    while (words >> linked) uses.insert(linked);
  }
  return links;
}

// The layer itself and everything it links, directly or through other layers.
std::set<std::string> reachable(const std::map<std::string, std::set<std::string>>& links, const std::string& layer) {
  std::set<std::string> seen{layer};
  std::vector<std::string> todo{layer};
  while (!todo.empty()) {
    const std::string next = todo.back();
    todo.pop_back();
    const auto found = links.find(next);
    if (found == links.end()) continue;
    for (const std::string& used : found->second) {
      if (seen.insert(used).second) todo.push_back(used);
    }
  }
  return seen;
}

TEST(Layers, EachIncludesOnlyItselfAndTheLayersItLinks) {
  const auto links = linkedLayers();
  ASSERT_FALSE(links.empty()) << "no layers written by the build in " << KALVORA_LAYER_LINKS;
  const fs::path src = fs::path(KALVORA_TEST_DATA_DIR) / ".." / "src";
  const std::regex include(R"(^\s*#\s*include\s*"(.+)/[^/]+")");
  for (const auto& [layer, uses] : links) {
    const std::set<std::string> allowed = reachable(links, layer);
    for (const auto& entry : fs::directory_iterator(src / layer)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, include)) continue;
        EXPECT_TRUE(allowed.contains(match[1].str()))
            << layer << "/" << entry.path().filename().string() << ":" << number << " includes " << match[1];
      }
    }
  }
}

// Every folder of sources below src/ is a layer the build links as one, so none escapes the rule.
TEST(Layers, EveryFolderOfSourcesIsALayer) {
  const auto links = linkedLayers();
  const fs::path src = fs::path(KALVORA_TEST_DATA_DIR) / ".." / "src";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
    const std::string folder = fs::relative(entry.path().parent_path(), src).generic_string();
    if (folder == ".") continue;  // the programs' main
    EXPECT_TRUE(links.contains(folder)) << folder << " is built as no layer of its own";
  }
}

}  // namespace
