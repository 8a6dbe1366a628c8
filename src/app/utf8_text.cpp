#include "app/utf8_text.h"

#include <vector>

#include "platform/canvas/utf8.h"

std::string dropLastCharacters(std::string_view text, std::size_t count) {
  std::vector<std::size_t> starts;  // byte offset of every character; a malformed byte counts as one
  for (std::size_t at = 0; at < text.size(); at += decodeUtf8(text, at).length) starts.push_back(at);
  if (starts.size() <= count) return {};
  return std::string(text.substr(0, starts[starts.size() - count]));
}
