#pragma once
// Every file the programs write (beat scripts, cache entries, pictures, videos) is written whole
// through an AtomicFile: under a hidden temporary name beside its place, flushed to the disk and
// renamed over the place only by commit(), so a failure, a stop or a kill never leaves half a file
// where a good one stood. One not committed removes its temporary when it goes. A temporary left
// by a killed process (the name says whose it was) is removed by the next write to the same place.
//
// A place that exists and is not a regular file (a folder, a device, a FIFO, a socket) is refused:
// renaming over it would replace the node, and as root even a system's /dev/null.
#include <cstdint>
#include <span>
#include <string>

class AtomicFile {
 public:
  // Opens the temporary for `target`; error() says why when it could not.
  explicit AtomicFile(std::string target);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Empty while all is well; otherwise one line that names the file and says what went wrong.
  const std::string& error() const { return error_; }
  // Where the bytes grow, for a writer that opens the file by its name itself.
  const std::string& temporaryPath() const { return temporary_; }

  // Appends the bytes; false (and error() set) when they could not all be written.
  bool write(std::span<const uint8_t> bytes);
  // Flushes the file to the disk and puts it in place; true only when all of it is there. On false
  // the place is as it was.
  bool commit();

 private:
  std::string target_;
  std::string temporary_;
  std::string error_;
  int fd_ = -1;
};

// The whole file at `path` made of `bytes`: empty on success, otherwise why not.
std::string writeWholeFile(const std::string& path, std::span<const uint8_t> bytes);
