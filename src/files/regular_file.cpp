/*
 * Reads a regular file whole into memory, up to a byte limit, and hands failures back as a kind of
 * fault with a short reason. The file is opened first and then examined through its descriptor, so
 * the checks and the reading concern the same file even if the path is replaced meanwhile.
 */
#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool isRegularFile(const std::string& path) {
  // stat follows symbolic links, so a link to a regular file counts; a path that cannot be looked
  // up does not.
  struct stat info{};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

namespace {
// "256 MiB", or the bytes when they are no whole number of mebibytes.
std::string sizeName(std::size_t bytes) {
  constexpr std::size_t mebibyte = std::size_t{1} << 20;
  // 1048576 gives "1 MiB", 1500000 gives "1500000 bytes".
  if (bytes % mebibyte == 0) return std::to_string(bytes / mebibyte) + " MiB";
  return std::to_string(bytes) + " bytes";
}

WholeFile fault(WholeFile::Fault what, std::string why) {
  WholeFile file;
  file.fault = what;
  file.why = std::move(why);
  return file;
}
}  // namespace

WholeFile readRegularFile(const std::string& path, std::size_t maxBytes) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused right after.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fault(WholeFile::Fault::cannotOpen, std::strerror(errno));
  WholeFile file;
  struct stat info{};
  if (fstat(fd, &info) != 0) {
    file = fault(WholeFile::Fault::cannotRead, std::strerror(errno));
  } else if (S_ISDIR(info.st_mode)) {
    file = fault(WholeFile::Fault::notRegular, "it is a folder");
  } else if (!S_ISREG(info.st_mode)) {
    file = fault(WholeFile::Fault::notRegular, "it is not a regular file");
  } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    file = fault(WholeFile::Fault::tooLarge, "it is larger than " + sizeName(maxBytes));
  } else {
    // The limit was checked before this allocation, and a file of exactly maxBytes passes. An
    // empty file skips the loop and succeeds with no bytes; anything appended after fstat is not
    // read.
    file.bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < file.bytes.size()) {
      const ssize_t n = read(fd, file.bytes.data() + done, file.bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        // Replacing the whole result also drops the bytes read so far.
        file = fault(WholeFile::Fault::cannotRead, std::strerror(errno));
        break;
      }
      if (n == 0) {
        file = fault(WholeFile::Fault::cannotRead, "it was cut short while being read");
        break;
      }
      done += static_cast<std::size_t>(n);
    }
  }
  close(fd);
  return file;
}
