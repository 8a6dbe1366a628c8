#include "platform/start_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {
// Taken while the program is being initialised, before main and so before any change of folder.
const std::filesystem::path startFolder = [] {
  std::error_code error;
  return std::filesystem::current_path(error);
}();
}  // namespace

std::string fromStartFolder(const std::string& path) {
  if (path.empty() || startFolder.empty() || std::filesystem::path(path).is_absolute()) return path;
  return (startFolder / path).string();
}

std::string fileNamedBy(const char* variable) {
  const char* value = std::getenv(variable);
  return value == nullptr ? std::string() : fromStartFolder(value);
}
