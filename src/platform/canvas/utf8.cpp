/*
 * Decodes one character by taking its length from the lead byte, then gathering six bits from each
 * continuation byte. Failures report length 1, so a caller can resume at the next byte.
 */
#include "platform/canvas/utf8.h"

Utf8Character decodeUtf8(std::string_view text, std::size_t at) {
  const Utf8Character malformed{0xFFFD, 1, false};
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {lead, 1, true};
  const std::size_t length = (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > text.size()) return malformed;
  char32_t code = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(at + k) & 0xC0) != 0x80) return malformed;
    code = (code << 6) | (byte(at + k) & 0x3F);
  }
  // Longer forms of small values would let an over-long '/' or 'A' pass for the real one.
  static constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Indexed by sequence length: C0 AF decodes to 0x2F, below the two-byte minimum 0x80, so it is
  // rejected.
  if (code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return malformed;
  return {code, length, true};
}
