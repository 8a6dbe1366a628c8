#include "export_options.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

std::optional<Container> containerFor(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".mp4") return Container::mp4;
  if (extension == ".webm") return Container::webm;
  if (extension == ".mkv") return Container::mkv;
  return std::nullopt;
}

int largestCrf(Container container) { return container == Container::webm ? 63 : 51; }
