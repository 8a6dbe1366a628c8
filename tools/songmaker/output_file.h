#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace songmaker {

// Writes the bytes to a temporary file beside `path` and renames it into place, so that a failed
// or interrupted run never leaves a half-written song where the build expects a whole one.
// False (and nothing changed at `path`) on any failure.
bool writeFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace songmaker
