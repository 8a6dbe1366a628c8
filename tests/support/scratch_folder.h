#pragma once
// A new, empty folder of a test's own under the system's temporary folder.
#include <cstdlib>
#include <filesystem>
#include <string>

inline std::filesystem::path makeScratchFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}
