#pragma once
// A folder of the fuzz target's own for the files its inputs become, removed at exit, with the
// cache folder inside it and a short real song ("fuzz.ogg") in it.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "load_checks.h"

namespace fuzzscratch {
inline std::filesystem::path& path() {
  static std::filesystem::path p;
  return p;
}

inline void remove() {
  std::error_code ignored;
  std::filesystem::remove_all(path(), ignored);
}

inline const std::string& folder() {
  static const std::string made = [] {
    char pattern[] = "/tmp/kalvora-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    path() = pattern;
    std::atexit(remove);
    setenv("XDG_CACHE_HOME", (path() / "cache").c_str(), 1);
    std::filesystem::copy_file(KALVORA_FUZZ_CORPUS "/ogg/mono_8000hz_300ms.ogg", path() / loadchecks::musicName);
    return path().string();
  }();
  return made;
}
}  // namespace fuzzscratch
