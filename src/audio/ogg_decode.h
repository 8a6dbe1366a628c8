#pragma once
// Whole-file Ogg Vorbis decoding into 16-bit PCM in memory, for tools, tests and benchmarks that
// want every sample at once; the program streams instead (stream_source.h).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "audio/sound_data.h"

// The decoded song: one channel stays mono, two or more become stereo, at the file's rate.
// Nothing when the bytes are not a complete, intact Ogg Vorbis stream: not Ogg, not Vorbis, cut
// short (the last page does not end the stream), a damaged page, or more sound than bytes of
// this size can honestly hold.
std::optional<Sound> decodeOggVorbis(const uint8_t* bytes, std::size_t size);

// Reads and decodes a file; nothing when it cannot be read or decoded.
std::optional<Sound> decodeOggVorbisFile(const std::string& path);
