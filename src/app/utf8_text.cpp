#include "app/utf8_text.h"

#include <vector>

namespace {
bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the well-formed sequence starting at text[at], or 1 when there is none.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
  unsigned char lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (at + length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if (!isContinuation(static_cast<unsigned char>(text[at + i]))) return 1;
  }
  return length;
}
}  // namespace

std::string dropLastCharacters(std::string_view text, std::size_t count) {
  std::vector<std::size_t> starts;  // byte offset of every character
  for (std::size_t at = 0; at < text.size(); at += sequenceLength(text, at)) starts.push_back(at);
  if (starts.size() <= count) return {};
  return std::string(text.substr(0, starts[starts.size() - count]));
}
