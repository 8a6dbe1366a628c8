/*
 * Swaps a path's last extension: "a.b.ogg" gives "a.b.script".
 */
#include "schedule/script_path.h"

#include <filesystem>

std::string scriptPathBeside(const std::string& songPath) {
  return std::filesystem::path(songPath).replace_extension(".script").string();
}
