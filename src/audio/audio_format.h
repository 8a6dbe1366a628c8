#pragma once
// What kind of audio a file holds, told by its first bytes, never by its name.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

enum class AudioFormat { unknown, oggVorbis, oggOpus, flac, mp3, wav };

AudioFormat audioFormatOf(std::span<const uint8_t> head);
// Reads the head of a regular file; unknown for anything else (a folder, a FIFO, a missing file),
// with `why` (when given) set to the reason it could not be read: the system's ("Permission
// denied", "Too many levels of symbolic links"), "it is a folder", "it is not a regular file" or
// "the file is empty".
AudioFormat audioFormatOfFile(const std::string& path, std::string* why = nullptr);

// Enough of a file to tell its format: an Ogg file's first page names its codec.
constexpr std::size_t audioHeadBytes = 512;
