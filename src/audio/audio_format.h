#pragma once
// What kind of audio a file holds, told by its first bytes, never by its name.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

enum class AudioFormat { unknown, oggVorbis, oggOpus, flac, mp3, wav };

AudioFormat audioFormatOf(std::span<const uint8_t> head);
// Reads the head of a regular file; unknown for anything else (a folder, a FIFO, a missing file).
AudioFormat audioFormatOfFile(const std::string& path);

// Enough of a file to tell its format: an Ogg file's first page names its codec.
constexpr std::size_t audioHeadBytes = 512;
