#include "tools/fontgen/glyph_hinting.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace cascata::fontgen {
namespace {

constexpr int kUnit = kSubunitsPerUnit;

// Ink from x 1 to 15 units and from the cap line to the baseline, with an advance of 21 units.
DesignedGlyph capitalH() {
  return {.advance = 21 * kUnit,
          .points = {{1 * kUnit, -21 * kUnit, false}, {1 * kUnit, 0, true},
                     {15 * kUnit, -21 * kUnit, false}, {15 * kUnit, 0, true},
                     {1 * kUnit, -10 * kUnit, false}, {15 * kUnit, -10 * kUnit, true}}};
}

TEST(GlyphHinting, StemsLandOnWholeColumnsAndABlankColumnFollowsTheInk) {
  for (double pixelsPerUnit : {0.21, 0.28, 0.35, 0.42}) {
    SCOPED_TRACE(pixelsPerUnit);
    const HintedGlyph hinted = hintGlyph(capitalH(), pixelsPerUnit);
    const int stemWidth = static_cast<int>(std::lround(14 * pixelsPerUnit));
    const int first = static_cast<int>(std::lround(1 * pixelsPerUnit));
    EXPECT_EQ(hinted.points[0].x, first);
    EXPECT_EQ(hinted.points[2].x, first + stemWidth);
    EXPECT_EQ(hinted.points[0].y, -std::lround(21 * pixelsPerUnit)) << "the cap line on a whole row";
    EXPECT_EQ(hinted.points[1].y, 0);
    EXPECT_GE(hinted.advance, first + stemWidth + 2);
  }
  // A stem with no room after it in the design still gets its blank column.
  const DesignedGlyph stem{.advance = 2 * kUnit, .points = {{kUnit, -21 * kUnit, false}, {kUnit, 0, true}}};
  EXPECT_EQ(hintGlyph(stem, 0.28).advance, 2);
}

TEST(GlyphHinting, ADotOverTheLowerCaseKeepsOneBlankRowAboveTheStem) {
  // An i: its dot at 20 units, its stem from the x-height (14 units) down.
  const DesignedGlyph i{.advance = 8 * kUnit,
                        .points = {{4 * kUnit, -20 * kUnit, false}, {4 * kUnit, -20 * kUnit, true},
                                   {4 * kUnit, -14 * kUnit, false}, {4 * kUnit, 0, true}}};
  for (double pixelsPerUnit : {0.28, 0.35, 0.42}) {
    const HintedGlyph hinted = hintGlyph(i, pixelsPerUnit);
    ASSERT_EQ(hinted.points.size(), 4u);
    EXPECT_EQ(hinted.points[0].y, hinted.points[1].y);
    EXPECT_LE(hinted.points[0].y, hinted.points[2].y - 2) << pixelsPerUnit;
    EXPECT_GE(hinted.points[0].y, -std::lround(21 * pixelsPerUnit)) << "no higher than the cap line";
  }
}

}  // namespace
}  // namespace cascata::fontgen
