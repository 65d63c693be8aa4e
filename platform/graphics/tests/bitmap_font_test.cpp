// The code page 850 bitmap glyphs as the text page and the 8 x 8 font use them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/graphics/fonts/bitmap_glyphs.hpp"

namespace cascata::fonts {
namespace {

// Copies the glyph into a vector because std::span has no ordering, which std::set needs for its
// keys.
template <std::size_t Rows>
std::vector<std::uint8_t> rowsOf(std::span<const std::uint8_t, Rows> glyph) {
  return {glyph.begin(), glyph.end()};
}

// The block and line-drawing characters have shapes that pin down row order and bit order.
template <std::size_t Rows>
void expectBlockGraphics(std::span<const std::uint8_t, Rows> (*glyph)(std::uint8_t)) {
  // In code page 850 these are the full block, the space, the lower and upper half blocks, and the
  // single vertical and horizontal lines.
  const auto full = glyph(0xDB), blank = glyph(' '), lowerHalf = glyph(0xDC), upperHalf = glyph(0xDF);
  const auto verticalLine = glyph(0xB3), horizontalLine = glyph(0xC4);
  EXPECT_TRUE(std::all_of(full.begin(), full.end(), [](std::uint8_t row) { return row == 0xFF; }));
  EXPECT_TRUE(std::all_of(blank.begin(), blank.end(), [](std::uint8_t row) { return row == 0; }));
  for (std::size_t row = 0; row < Rows; ++row) {
    // The two halves must complement each other: together they ink the whole row, and they share
    // no pixel. Swapped halves would pass this too, which is why the first and last rows are
    // checked after the loop.
    EXPECT_EQ(lowerHalf[row] | upperHalf[row], 0xFF) << row;
    EXPECT_EQ(lowerHalf[row] & upperHalf[row], 0) << row;
    EXPECT_EQ(verticalLine[row], 0x18) << row;
  }
  EXPECT_EQ(upperHalf[0], 0xFF);
  EXPECT_EQ(lowerHalf[Rows - 1], 0xFF);
  // Exactly one row is solid and the others are blank; which row carries the line is left open.
  EXPECT_EQ(std::count(horizontalLine.begin(), horizontalLine.end(), 0xFF), 1);
  EXPECT_EQ(std::count(horizontalLine.begin(), horizontalLine.end(), 0), static_cast<long>(Rows) - 1);
}

TEST(BitmapGlyphs, BlockGraphicsHaveTheirShapes8x8) { expectBlockGraphics<8>(glyph8x8); }
TEST(BitmapGlyphs, BlockGraphicsHaveTheirShapes8x16) { expectBlockGraphics<16>(glyph8x16); }

TEST(BitmapGlyphs, PrintableCharactersAreDistinctAndInked) {
  std::set<std::vector<std::uint8_t>> seen8x8, seen8x16;
  for (int code = '!'; code <= '~'; ++code) {
    const auto small = rowsOf(glyph8x8(static_cast<std::uint8_t>(code)));
    const auto tall = rowsOf(glyph8x16(static_cast<std::uint8_t>(code)));
    // insert reports false when an equal glyph is already in the set, so a duplicate fails at the
    // later of the two characters.
    EXPECT_TRUE(seen8x8.insert(small).second) << static_cast<char>(code);
    EXPECT_TRUE(seen8x16.insert(tall).second) << static_cast<char>(code);
    EXPECT_NE(std::count(small.begin(), small.end(), 0), 8) << static_cast<char>(code);
  }
}

}  // namespace
}  // namespace cascata::fonts
