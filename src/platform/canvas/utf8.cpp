/*
 * Decodes UTF-8 one character at a time and rewrites text as plain ASCII. The decoder gives a
 * length of at least one with every result, valid or not, and the rewriting loop advances by it,
 * so malformed input cannot stall the loop.
 */
#include "platform/canvas/utf8.h"

// at must be below text.size(): the lead byte is read before any length check.
Utf8Character decodeUtf8(std::string_view text, std::size_t at) {
  const Utf8Character malformed{0xFFFD, 1, false};
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1, true};
  const std::size_t length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  // Length 0 means a stray continuation byte or a lead of 0xF8 and up; the size test keeps the
  // loop below inside the text.
  if (length == 0 || at + length > text.size()) return malformed;
  // Keeps the lead's payload bits: for C3 A9, 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
  char32_t code = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(at + k) & 0xC0) != 0x80) return malformed;
    code = (code << 6) | (byte(at + k) & 0x3F);
  }
  // Longer forms of small values would let an over-long '/' or 'A' pass for the real one.
  static constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return malformed;
  return {code, length, true};
}

namespace {
// U+00C0 to U+00FF, as the font can draw them ("" for the signs that are not letters).
const char* const latin1Letters[64] = {
    "A", "A", "A", "A", "Ae", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "Oe", "x", "O", "U", "U", "U", "Ue", "Y", "Th", "ss",
    "a", "a", "a", "a", "ae", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "oe", "/", "o", "u", "u", "u", "ue", "y", "th", "y",
};

// Control characters, tab and newline included, end up as "?".
std::string asciiFor(char32_t c) {
  if (c >= 0x20 && c < 0x7f) return std::string(1, static_cast<char>(c));
  if (c >= 0xc0 && c <= 0xff) return latin1Letters[c - 0xc0];
  switch (c) {
    case 0xa0: return " ";
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2212: return "-";
    case 0x2018: case 0x2019: case 0x201a: case 0xb4: return "'";
    case 0x201c: case 0x201d: case 0x201e: case 0xab: case 0xbb: return "\"";
    case 0x2026: return "...";
    case 0x152: return "OE";
    case 0x153: return "oe";
    default: return "?";
  }
}
}  // namespace

std::string inWindowFont(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character c = decodeUtf8(text, at);
    out += c.valid ? asciiFor(c.codePoint) : "?";
    at += c.length;
  }
  return out;
}
