/*
 * Fills, syncs and closes a temporary sibling file, and renames it over the target only if every
 * one of those steps succeeded; the first error is the one returned.
 */
#include "autoscript/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

std::string replaceFile(const std::string& path, std::span<const uint8_t> bytes) {
  // mkstemp picks a name no one else holds and creates it for us alone.
  std::string partial = path + ".partial-XXXXXX";
  const int fd = mkstemp(partial.data());
  if (fd < 0) return std::strerror(errno);
  // mkstemp creates the file with mode 0600, and the rename carries the mode along.
  fchmod(fd, 0644);
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  std::string error;
  if (written < bytes.size()) error = std::strerror(errno);
  // Synced before the rename, so that the final name does not reach the disk ahead of the
  // contents.
  if (error.empty() && fsync(fd) != 0) error = std::strerror(errno);
  if (close(fd) != 0 && error.empty()) error = std::strerror(errno);
  if (error.empty() && std::rename(partial.c_str(), path.c_str()) != 0) error = std::strerror(errno);
  if (!error.empty()) unlink(partial.c_str());
  return error;
}
