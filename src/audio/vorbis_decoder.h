#pragma once
// Ogg Vorbis through libvorbisfile, from a file or from bytes in memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/decoder.h"

// Null when the file is not a complete Ogg Vorbis stream: not Ogg, not Vorbis, or cut short (its
// last page does not end the stream).
std::unique_ptr<Decoder> openVorbisFile(const std::string& path, std::string& error);
// The bytes must outlive the decoder.
std::unique_ptr<Decoder> openVorbisMemory(const uint8_t* bytes, std::size_t size);
