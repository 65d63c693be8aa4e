/*
 * Checks how designGlyph turns Hershey strokes into placed points and an advance, using small
 * hand-made glyphs whose results can be worked out on paper. glyphOf wraps strokes in a fixed
 * cell, and extentOf reduces the result to its bounding box. Input coordinates are whole units
 * with the baseline at y 9, while results are in subunits with the baseline at 0, hence the factor
 * kUnit in the expectations.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/fontgen/glyph_design.hpp"

namespace cascata::fontgen {
namespace {

constexpr int kUnit = kSubunitsPerUnit;
constexpr GlyphRules kRules{.leftBearing = 1, .rightBearing = 6, .maxInkWidth = 14};

// The cell edges are fixed at -12 and 12. Tests with ink expect advances built from bearings and
// ink width, not from this 24-unit cell.
HersheyGlyph glyphOf(std::vector<std::vector<HersheyPoint>> strokes) {
  return HersheyGlyph{.number = 1, .left = -12, .right = 12, .strokes = std::move(strokes)};
}

struct Extent {
  int left, right, top, bottom;
};

// The box starts from the first point, so the glyph must have at least one. As y grows downwards,
// top is the smallest y.
Extent extentOf(const DesignedGlyph& glyph) {
  Extent e{glyph.points[0].x, glyph.points[0].x, glyph.points[0].y, glyph.points[0].y};
  for (const DesignedPoint& p : glyph.points) {
    e.left = std::min(e.left, p.x);
    e.right = std::max(e.right, p.x);
    e.top = std::min(e.top, p.y);
    e.bottom = std::max(e.bottom, p.y);
  }
  return e;
}

TEST(GlyphDesign, InkStartsAfterTheLeftBearingAndTheAdvanceAddsTheRightOne) {
  // A capital H of 14 units standing from the cap line (y -12) to the baseline (y 9).
  const auto designed = designGlyph(glyphOf({{{-7, -12}, {-7, 9}}, {{7, -12}, {7, 9}}, {{-7, -2}, {7, -2}}}), kRules);
  const Extent e = extentOf(designed);
  // The ink's left edge moves from -7 to the bearing of 1, and its right edge from 7 to 1 + 14 =
  // 15. Adding the right bearing of 6 gives the advance of 21.
  EXPECT_EQ(e.left, 1 * kUnit);
  EXPECT_EQ(e.right, 15 * kUnit);
  // Heights are measured from the baseline: -12 - 9 = -21.
  EXPECT_EQ(e.top, -21 * kUnit);
  EXPECT_EQ(e.bottom, 0);
  EXPECT_EQ(designed.advance, 21 * kUnit);
  // The first point of a stroke only moves the pen; the points after it draw. Point 2 therefore
  // starts the second upright.
  EXPECT_FALSE(designed.points[0].drawsLine);
  EXPECT_TRUE(designed.points[1].drawsLine);
  EXPECT_FALSE(designed.points[2].drawsLine);
}

TEST(GlyphDesign, WideGlyphsAreNarrowedAndTallOnesPressedIntoTheBody) {
  // 20 units wide, rising 4 units above the cap line and sinking to 16 units below the baseline.
  const auto designed = designGlyph(glyphOf({{{-10, -16}, {10, 25}}, {{-10, 9}, {10, 9}}}), kRules);
  const Extent e = extentOf(designed);
  // The 20 units of ink are narrowed to maxInkWidth, 14.
  EXPECT_EQ(e.right - e.left, 14 * kUnit);
  EXPECT_EQ(e.top, -kCapHeightUnits * kUnit);
  EXPECT_EQ(e.bottom, kDescentUnits * kUnit);
  EXPECT_EQ(designed.points[2].y, 0);  // the baseline stays where it is
  EXPECT_EQ(designed.advance, (1 + 14 + 6) * kUnit);
}

// The first loop spans 2 units in each direction and collapses to its centre, y 8, which is -1
// from the baseline. It keeps two coinciding points, a stroke of no length. The second spans 4
// units and keeps its five points.
TEST(GlyphDesign, DotsBecomeSinglePointsAndLargerLoopsStay) {
  const auto dot = designGlyph(glyphOf({{{0, 7}, {-1, 8}, {0, 9}, {1, 8}, {0, 7}}}), kRules);
  ASSERT_EQ(dot.points.size(), 2u);
  EXPECT_EQ(dot.points[0].x, dot.points[1].x);
  EXPECT_EQ(dot.points[0].y, -1 * kUnit);
  EXPECT_EQ(dot.points[1].y, -1 * kUnit);
  const auto ring = designGlyph(glyphOf({{{0, 5}, {-2, 7}, {0, 9}, {2, 7}, {0, 5}}}), kRules);
  EXPECT_EQ(ring.points.size(), 5u);
}

TEST(GlyphDesign, EmboldeningDrawsEveryStrokeAgainFurtherRight) {
  const auto stem = glyphOf({{{0, -12}, {0, 9}}});
  GlyphRules bold = kRules;
  bold.emboldenUnits = 1;
  const auto plain = designGlyph(stem, kRules), heavy = designGlyph(stem, bold);
  // The copied strokes follow all the originals, so point i has its copy at plain.points.size() +
  // i. Stopping here on a wrong count keeps those indexes in range.
  ASSERT_EQ(heavy.points.size(), 2 * plain.points.size());
  for (std::size_t i = 0; i < plain.points.size(); ++i) {
    EXPECT_EQ(heavy.points[i].x, plain.points[i].x);
    EXPECT_EQ(heavy.points[plain.points.size() + i].x, plain.points[i].x + kUnit);
    EXPECT_EQ(heavy.points[plain.points.size() + i].drawsLine, plain.points[i].drawsLine);
  }
  EXPECT_EQ(heavy.advance, plain.advance + kUnit);
}

// With no ink to measure, the advance is the cell width, 8 - (-8) = 16 units, with no bearings
// added.
TEST(GlyphDesign, AGlyphWithoutInkKeepsItsCellWidth) {
  const auto blank = designGlyph(HersheyGlyph{.number = 699, .left = -8, .right = 8, .strokes = {}}, kRules);
  EXPECT_TRUE(blank.points.empty());
  EXPECT_EQ(blank.advance, 16 * kUnit);
}

}  // namespace
}  // namespace cascata::fontgen
