#pragma once
// The built-in one-bit font: 8 x 16 cells for the characters 32 to 127, converted from the
// console font at build time (see tools/font). Each glyph is 16 row bytes, top row first, with
// bit 7 the leftmost pixel.
inline constexpr int fontFirstCode = 32;
inline constexpr int fontLastCode = 127;
inline constexpr int glyphWidth = 8;
inline constexpr int glyphHeight = 16;

extern const unsigned char consoleFontGlyphs[fontLastCode - fontFirstCode + 1][glyphHeight];
