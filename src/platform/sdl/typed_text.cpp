/*
 * Turns UTF-8 text into UTF-16 code units, one decoded character at a time.
 */
#include "platform/sdl/typed_text.h"

#include "platform/canvas/utf8.h"

std::vector<int> utf16Units(std::string_view text) {
  std::vector<int> units;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Character c = decodeUtf8(text, at);
    at += c.length;
    if (!c.valid) continue;
    if (c.codePoint < 0x10000) {
      units.push_back(static_cast<int>(c.codePoint));
    } else {
      // U+1F600 leaves offset 0xF600: the high ten bits give 0xD83D, the low ten 0xDE00.
      const char32_t offset = c.codePoint - 0x10000;
      units.push_back(static_cast<int>(0xD800 + (offset >> 10)));
      units.push_back(static_cast<int>(0xDC00 + (offset & 0x3FF)));
    }
  }
  return units;
}
