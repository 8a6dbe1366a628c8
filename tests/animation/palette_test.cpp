/*
 * Checks the colour table from buildPalette in two independent ways. Selected rows are compared
 * with colours written out by hand, then every entry with a formula that starts from the pure hue
 * of its row and shifts it by column. Both tests read one table through entry, built on first use
 * and shared from then on, so they must not change it.
 */
#include "animation/palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {
using Rgb = std::array<int, 3>;

const Palette& palette() {
  static const Palette built = buildPalette();
  return built;
}

Rgb entry(int row, int column) {
  const Palette& p = palette();
  return {p.red[row][column], p.green[row][column], p.blue[row][column]};
}

class PaletteTest : public ::testing::Test {};

TEST_F(PaletteTest, ListedRowsHaveTheirShades) {
  struct Row {
    int row;
    std::array<Rgb, 7> columns;  // at 0, 15, 30, 31, 32, 47, 62
  };
  // Both ends, the pure hue at 31 with its two neighbours, and a column halfway to either side.
  // The listed rows include pairs such as 31 and 32 or 63 and 64, where one hue segment passes
  // into the next.
  const std::array<int, 7> at = {0, 15, 30, 31, 32, 47, 62};
  const Row rows[] = {
      {0, {{{7, 0, 0}, {127, 0, 0}, {247, 0, 0}, {255, 0, 0}, {255, 8, 8}, {255, 128, 128}, {255, 248, 248}}}},
      {16, {{{7, 0, 0}, {127, 0, 0}, {247, 120, 0}, {255, 128, 0}, {255, 136, 8}, {255, 255, 128}, {255, 255, 248}}}},
      {31, {{{7, 0, 0}, {127, 120, 0}, {247, 240, 0}, {255, 248, 0}, {255, 255, 8}, {255, 255, 128}, {255, 255, 248}}}},
      {32, {{{7, 7, 0}, {127, 127, 0}, {247, 247, 0}, {255, 255, 0}, {255, 255, 8}, {255, 255, 128}, {255, 255, 248}}}},
      {48, {{{0, 7, 0}, {0, 127, 0}, {119, 247, 0}, {127, 255, 0}, {135, 255, 8}, {255, 255, 128}, {255, 255, 248}}}},
      {63, {{{0, 7, 0}, {0, 127, 0}, {0, 247, 0}, {7, 255, 0}, {15, 255, 8}, {135, 255, 128}, {255, 255, 248}}}},
      {64, {{{0, 7, 0}, {0, 127, 0}, {0, 247, 0}, {0, 255, 0}, {8, 255, 8}, {128, 255, 128}, {248, 255, 248}}}},
      {96, {{{0, 7, 7}, {0, 127, 127}, {0, 247, 247}, {0, 255, 255}, {8, 255, 255}, {128, 255, 255}, {248, 255, 255}}}},
      {128, {{{0, 0, 7}, {0, 0, 127}, {0, 0, 247}, {0, 0, 255}, {8, 8, 255}, {128, 128, 255}, {248, 248, 255}}}},
      {160, {{{7, 0, 7}, {127, 0, 127}, {247, 0, 247}, {255, 0, 255}, {255, 8, 255}, {255, 128, 255}, {255, 248, 255}}}},
      {191, {{{7, 0, 0}, {127, 0, 0}, {247, 0, 0}, {255, 0, 7}, {255, 8, 15}, {255, 128, 135}, {255, 248, 255}}}},
  };
  for (const Row& r : rows) {
    for (size_t c = 0; c < at.size(); ++c) {
      EXPECT_EQ(entry(r.row, at[c]), r.columns[c]) << "row " << r.row << " column " << at[c];
    }
  }
}

// The pure hues, written out independently of how the table is built.
Rgb pureHue(int row) {
  // The 192 rows form six segments of 32, and in each a single channel moves by 8 per row. Row 48
  // is segment 1 with i 16, so red has fallen to 255 - 128 = 127 while green stays at 255.
  const int segment = row / 32, i = row % 32;
  switch (segment) {
    case 0: return {255, 8 * i, 0};
    case 1: return {255 - 8 * i, 255, 0};
    case 2: return {0, 255, 8 * i};
    case 3: return {0, 255 - 8 * i, 255};
    case 4: return {8 * i, 0, 255};
    default: return {255, 0, 255 - 8 * i};
  }
}

TEST_F(PaletteTest, EveryEntryIsItsPureHueShiftedBy8PerColumnAndClamped) {
  for (int row = 0; row < paletteRows; ++row) {
    const Rgb centre = pureHue(row);
    for (int column = 0; column < paletteColumns; ++column) {
      Rgb expected;
      // Each channel is shifted and clamped by itself. Row 48 has the pure hue 127, 255, 0: column
      // 47 adds 128 and gives 255, 255, 128, and column 15 takes 128 away and gives 0, 127, 0.
      for (int ch = 0; ch < 3; ++ch) expected[ch] = std::clamp(centre[ch] + 8 * (column - 31), 0, 255);
      ASSERT_EQ(entry(row, column), expected) << "row " << row << " column " << column;
    }
  }
}
}  // namespace
