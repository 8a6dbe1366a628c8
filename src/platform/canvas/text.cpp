// Text in the built-in 8 x 16 font. Each set bit of a glyph is a 1 x 1 cell of the text's
// local plane, transformed like any other shape, so turned text keeps the coverage rule.
#include <array>
#include <cstdint>

#include "platform/canvas/canvas.h"
#include "platform/canvas/console_font.h"
#include "platform/canvas/utf8.h"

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
    // Malformed bytes, like every character outside the font, are skipped and take no room.
    const Utf8Character c = decodeUtf8(utf8, at);
    at += c.length;
    const char32_t cp = c.codePoint;
    if (!c.valid || cp < static_cast<char32_t>(fontFirstCode) || cp > static_cast<char32_t>(fontLastCode))
      continue;
    drawGlyph(consoleFontGlyphs[cp - fontFirstCode], double{glyphWidth} * drawn, x, y);
    ++drawn;
  }
}
