/*
 * Builds the path from environment variables alone, without touching the disk.
 */
#include "files/user_folder.h"

#include <cstdlib>

std::optional<std::string> userFolder(const char* variable, const char* homePlace) {
  const char* base = std::getenv(variable);
  // An empty value also fails the slash test, so HOME decides then.
  if (base && base[0] == '/') return std::string(base) + "/kalvora";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/" + homePlace + "/kalvora";
  return std::nullopt;
}
