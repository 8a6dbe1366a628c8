#pragma once
// Files the program reads whole or streams from: only regular files, so that a folder or a FIFO
// given where a file is needed is refused at once instead of failing late or blocking (a FIFO is
// opened without waiting for a writer, and refused then).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

bool isRegularFile(const std::string& path);

struct WholeFile {
  enum class Fault { none, cannotOpen, notRegular, tooLarge, cannotRead } fault = Fault::none;
  std::vector<uint8_t> bytes;
  std::string why;  // for a fault: the reason in a few English words ("No such file or directory", "it is a folder")
};

// The whole file, or why not: it cannot be opened, is no regular file, is larger than maxBytes,
// or a read failed.
WholeFile readRegularFile(const std::string& path, std::size_t maxBytes);
