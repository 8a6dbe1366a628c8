#pragma once
// The one UTF-8 decoder: paths, typed text and drawn text all come as UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

struct Utf8Character {
  char32_t codePoint;  // meaningful only when valid
  std::size_t length;  // bytes taken: the whole sequence, or 1 for a malformed byte
  bool valid;
};

// The character that starts at text[at] (at < text.size()). Only the shortest form of a Unicode
// scalar value is valid: over-long forms, surrogates, values above U+10FFFF, stray continuation
// bytes and cut-short sequences are malformed, one byte at a time.
Utf8Character decodeUtf8(std::string_view text, std::size_t at);

// The text as the window's font can draw it (printable ASCII), also for anything else that takes
// ASCII only: letters with accents lose them
// (German umlauts and sharp s are spelt out: ae, oe, ue, ss), dashes, quotes and ellipses become
// their ASCII forms, every other character a '?'.
std::string inWindowFont(std::string_view text);
