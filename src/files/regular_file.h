#pragma once
// Files the program reads whole or streams from: only regular files, so that a folder or a FIFO
// given where a file is needed is refused at once instead of failing late or blocking.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

bool isRegularFile(const std::string& path);

// The whole file, or nothing when it is not a regular file, cannot be read, or is larger than
// maxBytes.
std::optional<std::vector<uint8_t>> readRegularFile(const std::string& path, std::size_t maxBytes);
