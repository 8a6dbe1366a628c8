#include "app/utf8_text.h"

#include <vector>

#include "platform/canvas/utf8.h"

std::string dropLastCharacters(std::string_view text, std::size_t count) {
  std::vector<std::size_t> starts;  // byte offset of every character; a malformed byte counts as one
  for (std::size_t at = 0; at < text.size(); at += decodeUtf8(text, at).length) starts.push_back(at);
  if (starts.size() <= count) return {};
  return std::string(text.substr(0, starts[starts.size() - count]));
}

namespace {
// U+00C0 to U+00FF, as the font can draw them ("" for the signs that are not letters).
const char* const latin1Letters[64] = {
    "A", "A", "A", "A", "Ae", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "Oe", "x", "O", "U", "U", "U", "Ue", "Y", "Th", "ss",
    "a", "a", "a", "a", "ae", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    "d", "n", "o", "o", "o", "o", "oe", "/", "o", "u", "u", "u", "ue", "y", "th", "y",
};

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
