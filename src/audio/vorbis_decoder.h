#pragma once
// Ogg Vorbis through libvorbisfile, from a file or from bytes in memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "audio/decoder.h"

// Null when the file is no Ogg Vorbis stream or its headers cannot be read. A stream cut short
// (its last page does not end it) plays up to the cut, where read() tells the damage.
std::unique_ptr<Decoder> openVorbisFile(const std::string& path, std::string& error);
// The bytes must outlive the decoder.
std::unique_ptr<Decoder> openVorbisMemory(const uint8_t* bytes, std::size_t size);
