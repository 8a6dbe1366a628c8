#pragma once
// Writes a whole file under a temporary name beside its place, then renames it into place, so a
// failure never leaves half a file there nor harms the one that stood there.
#include <cstdint>
#include <span>
#include <string>

// Empty on success, otherwise what went wrong.
std::string replaceFile(const std::string& path, std::span<const uint8_t> bytes);
