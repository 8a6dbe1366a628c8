#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "canvas/coverage_map.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/console_font.h"
#include "platform/canvas/utf8.h"

namespace {

bool glyphBit(char c, int u, int v) {
  return consoleFontGlyphs[c - fontFirstCode][v] & (0x80 >> u);
}

TEST(Text, TheFontIsALegibleEightBySixteenFont) {
  const unsigned char blank[glyphHeight] = {};
  EXPECT_EQ(std::memcmp(consoleFontGlyphs[0], blank, glyphHeight), 0) << "the space is empty";
  for (char c = '!'; c <= '~'; ++c)
    EXPECT_NE(std::memcmp(consoleFontGlyphs[c - fontFirstCode], blank, glyphHeight), 0) << c;
  // An I-beam-like '1' has a column of set bits; '-' is one bar in the middle rows.
  int dashRows = 0;
  for (int v = 0; v < glyphHeight; ++v) dashRows += consoleFontGlyphs['-' - fontFirstCode][v] != 0;
  EXPECT_GE(dashRows, 1);
  EXPECT_LE(dashRows, 2);
}

// Where each bit of the text's cells should land, for a transform given as a mapping of the
// centre of cell (u, v) to a pixel.
template <typename Place>
void expectTextAt(const Canvas& canvas, const std::string& text, Place place) {
  std::vector<std::string> expected = coverageMap(Canvas(canvas.width(), canvas.height()));
  for (size_t k = 0; k < text.size(); ++k)
    for (int v = 0; v < glyphHeight; ++v)
      for (int u = 0; u < glyphWidth; ++u)
        if (glyphBit(text[k], u, v)) {
          const auto [x, y] = place(static_cast<int>(k) * glyphWidth + u, v);
          expected.at(y).at(x) = '#';
        }
  EXPECT_EQ(coverageMap(canvas), expected) << text;
}

TEST(Text, GlyphBitsLandOnTheirPixels) {
  Canvas canvas(24, 20);
  canvas.drawText("Ag", 3, 2);
  expectTextAt(canvas, "Ag", [](int u, int v) { return std::pair{3 + u, 2 + v}; });

  // Half-pixel anchors put the cell edges through pixel centres: a cell holds the centre on its
  // left and top edges, not the one on its right and bottom edges.
  Canvas half(24, 20);
  half.drawText("Ag", 2.5, 1.5);
  expectTextAt(half, "Ag", [](int u, int v) { return std::pair{2 + u, 1 + v}; });
}

TEST(Text, TurnedAndScaledAboutTheFirstCellsTopLeftCorner) {
  // At 90 degrees (u, v) goes to (x - v, y + u): the cell of bit (u, v) is pixel (x - v - 1, y + u).
  Canvas turned(20, 20);
  turned.setRotation(90);
  turned.drawText("R7", 18, 2);
  expectTextAt(turned, "R7", [](int u, int v) { return std::pair{18 - v - 1, 2 + u}; });

  // At 180 degrees the text runs right to left, upside down, above its anchor.
  Canvas upsideDown(20, 20);
  upsideDown.setRotation(180);
  upsideDown.drawText("R7", 17, 17);
  expectTextAt(upsideDown, "R7", [](int u, int v) { return std::pair{17 - u - 1, 17 - v - 1}; });

  Canvas scaled(20, 40);
  scaled.setScale(2, 2);
  scaled.drawText("k", 1, 1);
  Canvas reference(20, 40);
  for (int v = 0; v < glyphHeight; ++v)
    for (int u = 0; u < glyphWidth; ++u)
      if (glyphBit('k', u, v)) reference.fillRect(1 + 2 * u, 1 + 2 * v, 2, 2);
  EXPECT_EQ(coverageMap(scaled), coverageMap(reference));
}

TEST(Text, CharactersOutsideTheFontAreSkippedAndTakeNoRoom) {
  Canvas expected(40, 16);
  expected.drawText("AB", 0, 0);
  for (const char* text : {"A\u00e9B", "\u20acA\tB\n", "A\x80\xff" "B", "\xe2\x82" "AB", "A\xc1\x81" "B"}) {
    Canvas canvas(40, 16);
    canvas.drawText(text, 0, 0);
    EXPECT_EQ(coverageMap(canvas), coverageMap(expected)) << text;
  }
}

TEST(Text, SetPixelsTakeTheColourAndTheRestStays) {
  Canvas canvas(8, 16);
  canvas.setClearColor(1, 2, 3);
  canvas.clear();
  canvas.setColor(160, 140, 120);
  canvas.drawText("#", 0, 0);
  for (int v = 0; v < glyphHeight; ++v)
    for (int u = 0; u < glyphWidth; ++u)
      EXPECT_EQ(canvas.pixel(u, v), glyphBit('#', u, v) ? 0xFFA08C78u : 0xFF010203u) << u << ", " << v;
}

}  // namespace

TEST(Text, NamesBeyondAsciiAreSpeltInTheWindowsFont) {
  struct Case {
    const char* name;
    std::string text, expected;
  } cases[] = {
      {"ASCII stays", "Ace of Spades (Live)", "Ace of Spades (Live)"},
      {"German letters spelt out", "Sch\xc3\xb6ne Gr\xc3\xbc\xc3\x9f" "e, \xc3\x84rger", "Schoene Gruesse, Aerger"},
      {"accents dropped", "Caf\xc3\xa9 Bj\xc3\xb8rk \xc3\x87\xc3\xa0", "Cafe Bjork Ca"},
      {"dashes, quotes and ellipsis", "A \xe2\x80\x93 \xe2\x80\x9c" "B\xe2\x80\x9d \xe2\x80\x99s\xe2\x80\xa6", "A - \"B\" 's..."},
      {"anything else and broken bytes", "\xe6\x9d\xb1\xe4\xba\xac \xff", "?? ?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(inWindowFont(c.text), c.expected);
  }
}
