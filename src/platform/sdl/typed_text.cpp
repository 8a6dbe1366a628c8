#include "platform/sdl/typed_text.h"

std::vector<int> utf16Units(std::string_view text) {
  std::vector<int> units;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
      ++i;
      continue;
    }
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    bool wellFormed = true;
    for (int k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) wellFormed = false;
      code = (code << 6) | (next & 0x3F);
    }
    static constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!wellFormed || code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      ++i;
      continue;
    }
    if (code < 0x10000) {
      units.push_back(static_cast<int>(code));
    } else {
      code -= 0x10000;
      units.push_back(static_cast<int>(0xD800 + (code >> 10)));
      units.push_back(static_cast<int>(0xDC00 + (code & 0x3FF)));
    }
    i += length;
  }
  return units;
}
