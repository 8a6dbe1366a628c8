// Text in the built-in 8 x 16 font. Each set bit of a glyph is a 1 x 1 cell of the text's
// local plane, transformed like any other shape, so turned text keeps the coverage rule.
#include <array>
#include <cstdint>

#include "platform/canvas/canvas.h"
#include "platform/canvas/console_font.h"

namespace {

// Decodes the next code point; malformed bytes come back as one code point each that the font
// does not have, so they are skipped like any other character outside it.
char32_t nextCodePoint(std::string_view text, size_t& at) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(at++);
  if (lead < 0x80) return lead;
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || lead >= 0xF8) return 0xFFFD;
  char32_t cp = lead & (0x3F >> extra);
  for (; extra > 0; --extra) {
    if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(at++) & 0x3F);
  }
  return cp;
}

}  // namespace

void Canvas::drawGlyph(const unsigned char* rows, double cellU, double x, double y) {
  const Affine& m = transform_;
  auto corner = [&](double u, double v) {
    const Vec2 offset = m.apply(u, v);
    return Vec2{x + offset.x, y + offset.y};
  };
  for (int v = 0; v < glyphHeight; ++v) {
    const unsigned bits = rows[v];
    for (int u = 0; u < glyphWidth;) {
      if (!(bits & (0x80u >> u))) {
        ++u;
        continue;
      }
      int end = u + 1;
      // Unturned, a run of set bits is one rectangle with exactly the same edges as its cells;
      // turned, every cell is drawn on its own so that its corners are the cells' corners.
      if (m.isAxisAligned())
        while (end < glyphWidth && (bits & (0x80u >> end))) ++end;
      const std::array<Vec2, 4> cell = {corner(cellU + u, v), corner(cellU + end, v),
                                        corner(cellU + end, v + 1), corner(cellU + u, v + 1)};
      fillConvex(cell);
      u = end;
    }
  }
}

void Canvas::drawText(std::string_view utf8, float x, float y) {
  int drawn = 0;
  for (size_t at = 0; at < utf8.size();) {
    const char32_t cp = nextCodePoint(utf8, at);
    if (cp < static_cast<char32_t>(fontFirstCode) || cp > static_cast<char32_t>(fontLastCode))
      continue;
    drawGlyph(consoleFontGlyphs[cp - fontFirstCode], double{glyphWidth} * drawn, x, y);
    ++drawn;
  }
}
