// Where a text's box lands for each justification and direction, and what the box holds.
#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/tests/text_ink.hpp"

namespace cascata::gfx::testing {
namespace {

using H = HorizontalJustify;
using V = VerticalJustify;

constexpr char kFullBlock = '\xDB';  // every dot of the cell lit

// A full block lights every dot of its cell, so the ink's bounds are the text box itself and can
// be compared with it directly. The 32 x 16 box at (100, 50) gives left edges 100, 100 - 16 = 84
// and 100 - 32 = 68, and top edges 50, 50 - 8 = 42 and 50 - 16 = 34.
TEST(BitmapText, JustificationPlacesTheBoxAroundThePoint) {
  struct Case {
    H horizontal;
    V vertical;
    int left, top;  // of the ink of two full blocks at size 2 (box 32 x 16) drawn at (100, 50)
  };
  const Case cases[] = {
      {H::Left, V::Top, 100, 50},    {H::Centre, V::Top, 84, 50},    {H::Right, V::Top, 68, 50},
      {H::Left, V::Centre, 100, 42}, {H::Centre, V::Centre, 84, 42}, {H::Right, V::Centre, 68, 42},
      {H::Left, V::Bottom, 100, 34}, {H::Centre, V::Bottom, 84, 34}, {H::Right, V::Bottom, 68, 34},
  };
  const std::string blocks(2, kFullBlock);
  for (const Case& c : cases) {
    const Ink ink = inkOf(styleOf(FontId::Bitmap8x8, 2, c.horizontal, c.vertical), 100, 50, blocks);
    EXPECT_EQ(ink.left, c.left);
    EXPECT_EQ(ink.top, c.top);
    // The count shows that the box has no holes; the bounds alone would also match a mere outline.
    EXPECT_EQ(ink.pixels.size(), 32u * 16u);
    EXPECT_TRUE(ink.inside(c.left, c.top, c.left + 31, c.top + 15));
  }
}

// Pixels are kept in a set, so a count of exactly size * size times the original also proves that
// the enlarged dots do not overlap.
TEST(BitmapText, EachDotIsASizeBySizeBlock) {
  for (int size : {1, 2, 3, 10}) {
    const Ink one = inkOf(styleOf(FontId::Bitmap8x8, 1), 0, 0, "A");
    const Ink scaled = inkOf(styleOf(FontId::Bitmap8x8, size), 0, 0, "A");
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(scaled.pixels.size(), one.pixels.size() * size * size);
    // Probes the top right pixel of each enlarged dot: at size 3 the dot (2, 1) covers columns 6
    // to 8 and rows 3 to 5, and the probe is (8, 3).
    for (const auto& [x, y] : one.pixels) EXPECT_TRUE(scaled.pixels.count({x * size + size - 1, y * size}));
  }
}

// Stroked ink does not fill its box, so the box cannot be read off the pixels. The left/top
// drawing serves as the reference, and each other justification has to move it by whole pixels
// taken from textWidth and textHeight.
TEST(StrokedText, JustificationShiftsTheInkByTheBox) {
  for (FontId font : {FontId::Triplex, FontId::Small, FontId::Bold}) {
    const TextStyle leftTop = styleOf(font, 4);
    const std::string text = "Hg 73";
    const int width = textWidth(leftTop, text), height = textHeight(leftTop, text);
    const Ink reference = inkOf(leftTop, 300, 200, text);
    ASSERT_FALSE(reference.empty());
    for (H horizontal : {H::Left, H::Centre, H::Right})
      for (V vertical : {V::Top, V::Centre, V::Bottom}) {
        // Halves are cut to whole pixels just as BoxPlacement does it: a width of 25 shifts by 12.
        // Rounding up here would fail by one pixel on odd sizes.
        const int dx = horizontal == H::Left ? 0 : horizontal == H::Centre ? -(width / 2) : -width;
        const int dy = vertical == V::Top ? 0 : vertical == V::Centre ? -(height / 2) : -height;
        const Ink ink = inkOf(styleOf(font, 4, horizontal, vertical), 300, 200, text);
        EXPECT_EQ(ink.left, reference.left + dx);
        EXPECT_EQ(ink.top, reference.top + dy);
        // Strokes are rounded in box coordinates before the box is placed, so moving the box must
        // not change which pixels the shape consists of.
        EXPECT_EQ(ink.pixels.size(), reference.pixels.size());
      }
  }
}

// The box height counts the baseline row as its last one, so a capital standing on the baseline
// ends at 100 + height - 1. The top margin must leave at least one blank row above it.
TEST(StrokedText, CapitalsStandInsideTheBoxAndDescendersHangBelowIt) {
  for (FontId font : {FontId::Triplex, FontId::Small, FontId::Bold})
    for (int size : {4, 6, 10}) {
      const TextStyle style = styleOf(font, size);
      const int height = textHeight(style, "H");
      const Ink capital = inkOf(style, 0, 100, "H");
      const Ink descender = inkOf(style, 0, 100, "g");
      EXPECT_GT(capital.top, 100);
      EXPECT_EQ(capital.bottom, 100 + height - 1);
      EXPECT_GT(descender.bottom, capital.bottom);
    }
}

TEST(VerticalText, IsTheHorizontalTextTurnedToReadUpwards) {
  for (FontId font : {FontId::Bitmap8x8, FontId::Small, FontId::Triplex}) {
    for (H horizontal : {H::Left, H::Centre, H::Right})
      for (V vertical : {V::Top, V::Centre, V::Bottom}) {
        TextStyle style = styleOf(font, 2, horizontal, vertical);
        const std::string text = "Fb1";
        // Taken along and across the text; neither function reads the direction, so these are also
        // the measures of the vertical text.
        const int width = textWidth(style, text), height = textHeight(style, text);
        // The horizontal text with its box's top left at the origin...
        const Ink flat = inkOf(styleOf(font, 2), 0, 0, text);
        style.direction = TextDirection::Vertical;
        // ...turned, with the turned box (height wide, width tall) justified around (200, 300).
        const int left = 200 - (horizontal == H::Left ? 0 : horizontal == H::Centre ? height / 2 : height);
        const int top = 300 - (vertical == V::Top ? 0 : vertical == V::Centre ? width / 2 : width);
        Ink expected;
        // A quarter turn to the left: the start of the text (u = 0) goes to the lowest row and v
        // runs to the right. For the bitmap font at size 2 the width is 3 * 8 * 2 = 48, so u = 0
        // lands on row top + 47 and u = 47 on row top.
        for (const auto& [u, v] : flat.pixels) expected.add(left + v, top + width - 1 - u);
        EXPECT_EQ(inkOf(style, 200, 300, text).pixels, expected.pixels);
      }
  }
}

TEST(VerticalText, TheFirstCharacterIsAtTheBottom) {
  TextStyle style = styleOf(FontId::Bitmap8x8, 1);
  style.direction = TextDirection::Vertical;
  // Two characters make a box 8 wide and 16 high, covering rows 50 to 65. The block takes the
  // lower half, 58 to 65, and the blank leaves rows 50 to 57 without ink.
  const Ink ink = inkOf(style, 100, 50, std::string(1, kFullBlock) + " ");
  EXPECT_TRUE(ink.inside(100, 58, 107, 65));
  EXPECT_EQ(ink.pixels.size(), 64u);
}

TEST(Text, TheAdvanceIsTheBoxWidthAndSumsOverTheCharacters) {
  for (FontId font : {FontId::Bitmap8x8, FontId::Triplex, FontId::Small, FontId::Bold})
    for (int size : {1, 3, 6, 10}) {
      const TextStyle style = styleOf(font, size, H::Right, V::Bottom);
      const std::string text = "Waterfall 1,5 kHz";
      // The pixels are thrown away, since the returned advance alone matters; it must not depend
      // on the justification, here Right and Bottom.
      EXPECT_EQ(drawText(style, 0, 0, text, [](int, int) {}), textWidth(style, text));
      // A stroked width is rounded once for the whole string, so the parts may differ from it by a
      // pixel: two parts of 10.4 give 10 + 10 = 20, but together 20.8 gives 21.
      EXPECT_NEAR(textWidth(style, text), textWidth(style, "Waterfall ") + textWidth(style, "1,5 kHz"), 1);
      EXPECT_EQ(textWidth(style, ""), 0);
    }
}

// Apart from the small font's sizes fitted to the pixel grid (4 to 6).
TEST(StrokedText, SizesScaleLinearly) {
  const auto fitted = [](FontId font, int size) { return font == FontId::Small && size >= 4 && size <= 6; };
  for (FontId font : {FontId::Triplex, FontId::Small, FontId::Bold})
    for (int size = 1; size <= 5; ++size) {
      // Both sizes of the pair must be unfitted. For the small font this leaves size 1 against 2,
      // because 2 and 3 double to the fitted 4 and 6, and 4 and 5 are fitted themselves.
      if (fitted(font, size) || fitted(font, 2 * size)) continue;
      const std::string text = "Espectro do sinal";
      EXPECT_NEAR(textWidth(styleOf(font, 2 * size), text), 2 * textWidth(styleOf(font, size), text), 1);
      // The box ends one row below the baseline, so it does not double exactly.
      EXPECT_NEAR(textHeight(styleOf(font, 2 * size), text), 2 * textHeight(styleOf(font, size), text), 3);
      // Each edge of the ink is rounded on its own and may be off by one after doubling, hence a
      // tolerance of 2 for the distance between two edges.
      const Ink small = inkOf(styleOf(font, size), 0, 0, "M");
      const Ink large = inkOf(styleOf(font, 2 * size), 0, 0, "M");
      EXPECT_NEAR(large.right - large.left, 2 * (small.right - small.left), 2);
      EXPECT_NEAR(large.bottom - large.top, 2 * (small.bottom - small.top), 2);
    }
}

TEST(StrokedText, EveryPrintableCharacterButTheBlankHasInk) {
  for (FontId font : {FontId::Triplex, FontId::Small, FontId::Bold})
    for (char c : printableAscii()) {
      const bool blank = c == ' ';
      // Comparing with blank checks both ways: the blank must light nothing, and each other
      // character must light something.
      EXPECT_EQ(inkOf(styleOf(font, 4), 0, 0, std::string(1, c)).empty(), blank) << static_cast<int>(font) << " " << c;
    }
}

TEST(StrokedText, ABytesWithoutAGlyphDrawsNothingInTheRoomOfABlank) {
  for (FontId font : {FontId::Triplex, FontId::Small, FontId::Bold})
    for (const char* stray : {"\x80", "\xE7", "\x7F", "\x01", "\t"}) {
      const TextStyle style = styleOf(font, 6);
      // Joined at run time because in a single literal such as "\x80B" the B would be read as one
      // more hex digit of the escape.
      const std::string text = std::string("A") + stray + "B";
      EXPECT_EQ(textWidth(style, text), textWidth(style, "A B"));
      // Equal pixels also show that the B after the stray byte stands exactly where it would after
      // a blank.
      EXPECT_EQ(inkOf(style, 10, 10, text).pixels, inkOf(style, 10, 10, "A B").pixels);
    }
}

TEST(Text, KnownFontsAreTheFourTheProgramsUse) {
  // The range takes in the gap between 2 and 10 and one number beyond each end.
  for (int font = -1; font <= 11; ++font)
    EXPECT_EQ(isKnownFont(font), font == 0 || font == 1 || font == 2 || font == 10) << font;
}

}  // namespace
}  // namespace cascata::gfx::testing
