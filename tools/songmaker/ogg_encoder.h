#pragma once

#include <cstdint>
#include <vector>

#include "stereo_buffer.h"

namespace songmaker {

// Encodes the buffer (kSampleRate, stereo) as Ogg Vorbis at the given VBR quality (-0.1 .. 1).
// The stream's serial number is fixed, so equal audio gives equal bytes. Empty on failure.
std::vector<std::uint8_t> encodeOggVorbis(const StereoBuffer& audio, float quality);

}  // namespace songmaker
