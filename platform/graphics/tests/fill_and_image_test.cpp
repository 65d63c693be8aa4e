#include <random>
#include <vector>

#include "platform/graphics/tests/graphics_fixture.hpp"

namespace cascata::gfx {
namespace {

using testing::GraphicsTest;

// A frame in colour 8 with a smaller frame inside it, like the editor's boxes.
class FloodFillTest : public GraphicsTest {
 protected:
  // The base class has already opened the graphics screen when this body runs, so the frames land
  // on a cleared page.
  FloodFillTest() {
    graphics.setColour(8);
    graphics.rectangle(100, 100, 200, 180);
    graphics.rectangle(120, 120, 140, 140);
  }
  // Pixels strictly inside the outer frame and outside the inner frame (with its border).
  static bool inRing(int x, int y) {
    // Strict comparisons leave the outer border out, while the inner frame is excluded together
    // with its border. That makes 99 x 79 - 21 x 21 = 7380 pixels.
    bool insideOuter = x > 100 && x < 200 && y > 100 && y < 180;
    bool onOrInInner = x >= 120 && x <= 140 && y >= 120 && y <= 140;
    return insideOuter && !onOrInInner;
  }
};

TEST_F(FloodFillTest, FillsExactlyTheBoundedRegion) {
  graphics.setFillStyle(FillPattern::Solid, 7);
  graphics.floodFill(150, 150, 8);
  // The scan reaches ten pixels beyond the outer frame on each side, so a leak through the border
  // shows as well as a gap inside.
  for (int y = 90; y <= 190; ++y)
    for (int x = 90; x <= 210; ++x) ASSERT_EQ(graphics.pixel(x, y) == 7, inRing(x, y)) << x << "," << y;
}

TEST_F(FloodFillTest, ASeedOnTheBorderColourFillsNothing) {
  graphics.setFillStyle(FillPattern::Solid, 7);
  graphics.floodFill(100, 150, 8);
  EXPECT_TRUE(pixelsOf(7).empty());
}

TEST_F(FloodFillTest, TheOutsideFillsUpToTheScreenEdges) {
  graphics.setFillStyle(FillPattern::Solid, 6);
  // The seed lies outside both frames; the two pixels checked for 0 stand for the ring and the
  // inner box, which the fill must not enter.
  graphics.floodFill(1, 1, 8);
  EXPECT_EQ(graphics.pixel(0, 0), 6);
  EXPECT_EQ(graphics.pixel(639, 479), 6);
  EXPECT_EQ(graphics.pixel(150, 150), 0);
  EXPECT_EQ(graphics.pixel(130, 130), 0);
}

TEST_F(FloodFillTest, PatternedFillsTerminateAndCoverExactlyTheRegion) {
  // Holes in a pattern are not border-coloured, so colour alone cannot tell a painted pixel from
  // one still to be visited. A fill that relied on it could loop or stop early.
  for (FillPattern pattern : {FillPattern::Interleave, FillPattern::CrossHatch, FillPattern::Empty}) {
    graphics.clear();
    graphics.setColour(8);
    graphics.rectangle(100, 100, 200, 180);
    graphics.rectangle(120, 120, 140, 140);
    // Paint the ring first so the patterned fill must overwrite, and leave, colour 0 holes.
    graphics.setFillStyle(FillPattern::Solid, 5);
    graphics.floodFill(150, 150, 8);
    graphics.setFillStyle(pattern, 1);
    graphics.floodFill(150, 150, 8);
    int filled = 0;
    for (int y = 90; y <= 190; ++y) {
      for (int x = 90; x <= 210; ++x) {
        int colour = graphics.pixel(x, y);
        if (inRing(x, y)) {
          // A leftover 5 fails here, so each ring pixel must have been repainted, either with the
          // fill colour or with 0.
          ASSERT_TRUE(colour == 1 || colour == 0) << x << "," << y;
          filled += colour == 1;
        } else {
          ASSERT_NE(colour, 1) << x << "," << y;
        }
      }
    }
    // The empty pattern has no set bits and so must leave no pixel of colour 1; the other two must
    // leave some.
    EXPECT_TRUE(pattern == FillPattern::Empty ? filled == 0 : filled > 0);
  }
}

// The interleave fill is pairs of pixels on, pairs off, shifted by two on every other row (rows
// CC 33), laid on the screen's own grid wherever the bar starts.
TEST_F(GraphicsTest, TheInterleaveFillIsPairsOfPixelsShiftedOnAlternateRows) {
  graphics.setFillStyle(FillPattern::Interleave, 1);
  graphics.bar(3, 5, 20, 12);
  for (int y = 5; y <= 12; ++y)
    for (int x = 3; x <= 20; ++x) {
      const std::uint8_t row = y % 2 == 0 ? 0xCC : 0x33;
      ASSERT_EQ(graphics.pixel(x, y), ((row >> (7 - x % 8)) & 1) != 0 ? 1 : 0) << x << "," << y;
    }
}

TEST_F(FloodFillTest, ABorderColourFillAroundTheFrameDoesNotLeakIn) {
  // A fill whose colour equals the border colour, as a cell painted dark grey would be.
  graphics.setFillStyle(FillPattern::Interleave, 8);
  // This leaves pixels of the border colour scattered through the ring. The second fill, seeded
  // outside, must still stop at the outer frame and leave the inner box at 0.
  graphics.floodFill(150, 150, 8);
  graphics.setFillStyle(FillPattern::Solid, 3);
  graphics.floodFill(1, 1, 8);
  EXPECT_EQ(graphics.pixel(130, 130), 0);
}

// The region a fill must paint, found one pixel at a time.
std::vector<bool> regionByPixels(const Screen& screen, int x, int y, int border) {
  std::vector<bool> inRegion(Screen::kWidth * Screen::kHeight, false);
  // An explicit stack replaces recursion, which could nest as deep as the region is large, up to
  // 640 x 480 = 307200 pixels.
  std::vector<std::pair<int, int>> pending{{x, y}};
  while (!pending.empty()) {
    auto [px, py] = pending.back();
    pending.pop_back();
    // The bounds test must come first, because it guards the index into inRegion. A pixel can be
    // pushed by several neighbours, and the inRegion test drops the repeats. A seed on the border
    // is dropped here too, leaving an empty region.
    if (!Screen::contains(px, py) || inRegion[py * Screen::kWidth + px] || screen.pixel(px, py) == border) continue;
    inRegion[py * Screen::kWidth + px] = true;
    pending.insert(pending.end(), {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}});
  }
  return inRegion;
}

// Scribbles of border-coloured lines and boxes, runs that end on and across 64-pixel words,
// seeds at the screen's edges and corners.
TEST_F(GraphicsTest, FloodFillsPaintTheRegionThatAPixelByPixelSearchFinds) {
  // Columns 63 and 64 sit on either side of a word boundary, and 127 is the last column of the
  // second word.
  const std::pair<int, int> seeds[] = {{0, 0}, {639, 479}, {63, 240}, {64, 1}, {320, 200}, {127, 479}, {500, 33}};
  for (int screenNumber = 0; screenNumber < 12; ++screenNumber) {
    for (const auto& [seedX, seedY] : seeds) {
      graphics.clear();
      // Reseeding with the screen number gives all seven seeds the same picture and lets a failure
      // be reproduced.
      std::mt19937 scribbles(static_cast<unsigned>(screenNumber));
      for (int stroke = 0; stroke < 8 + 6 * screenNumber; ++stroke) {
        graphics.setColour(static_cast<int>(scribbles() % 3) + 1);  // colour 2 is the border
        // x runs from -30 to 669 and y from -30 to 509, so some strokes hang over the edges.
        const int x1 = static_cast<int>(scribbles() % 700) - 30, y1 = static_cast<int>(scribbles() % 540) - 30;
        const int x2 = static_cast<int>(scribbles() % 700) - 30, y2 = static_cast<int>(scribbles() % 540) - 30;
        if (stroke % 3 == 0) graphics.rectangle(x1, y1, x2, y2);
        else graphics.line(x1, y1, x2, y2);
      }
      // Taken before the fill, so a wrong fill cannot influence the expectation.
      const std::vector<bool> expected = regionByPixels(screen, seedX, seedY, 2);
      // The strokes use colours 1 to 3 only, so a 9 can come only from the fill.
      graphics.setFillStyle(FillPattern::Solid, 9);
      graphics.floodFill(seedX, seedY, 2);
      for (int y = 0; y < Screen::kHeight; ++y)
        for (int x = 0; x < Screen::kWidth; ++x)
          ASSERT_EQ(graphics.pixel(x, y) == 9, expected[y * Screen::kWidth + x])
              << "screen " << screenNumber << ", seed " << seedX << "," << seedY << ", pixel " << x << "," << y;
    }
  }
}

TEST_F(GraphicsTest, ImagesComeBackInCopyExclusiveOrAndInclusiveOrModes) {
  graphics.setFillStyle(FillPattern::Solid, 9);
  graphics.bar(10, 10, 19, 14);
  graphics.putPixel(12, 12, 6);
  std::vector<std::uint8_t> image(Graphics::imageSize(10, 10, 19, 14));
  // Four bytes precede the pixels, which take one byte each.
  EXPECT_EQ(image.size(), 4u + 10u * 5u);
  // The corners are passed in reverse; the capture must equal one taken from top left to bottom
  // right.
  graphics.captureImage(19, 14, 10, 10, image);

  std::vector<std::uint8_t> before = screen.pixels();
  graphics.drawImage(300, 300, image, PutMode::Xor);
  EXPECT_EQ(graphics.pixel(300, 300), 9);
  graphics.drawImage(300, 300, image, PutMode::Xor);
  EXPECT_EQ(screen.pixels(), before) << "exclusive-or twice restores the screen";

  graphics.drawImage(10, 10, image, PutMode::Xor);
  // A value exclusive-or itself is 0, so the bar vanishes.
  EXPECT_EQ(pixelsOf(9).size(), 0u) << "exclusive-or over itself turns the area black";

  graphics.setFillStyle(FillPattern::Solid, 4);
  graphics.bar(400, 400, 409, 404);
  graphics.drawImage(400, 400, image, PutMode::Or);
  EXPECT_EQ(graphics.pixel(400, 400), 4 | 9);
  // Image offset (2, 2) holds the pixel set to 6 at (12, 12); 4 | 6 is 6, while the 9s around it
  // give 13.
  EXPECT_EQ(graphics.pixel(402, 402), 4 | 6);
  graphics.clear();
  graphics.drawImage(400, 400, image, PutMode::Or);
  // Of the 50 image pixels one has colour 6, which leaves 49.
  EXPECT_EQ(pixelsOf(9).size(), 49u) << "inclusive-or onto black only adds";

  // Only 5 columns and 3 rows fit, so the corner pixel shows image offset (4, 2).
  graphics.drawImage(635, 477, image, PutMode::Copy);  // clipped at the corner
  EXPECT_EQ(graphics.pixel(639, 479), 9);
}

// Captures and redraws that hang over each edge keep to the screen: what lies off it reads as
// colour 0 and is not drawn, in every mode.
TEST_F(GraphicsTest, ImagesHangingOverTheScreenEdgesClipInEveryMode) {
  // Neighbours differ by 7 across and 3 down, modulo 16, so an image displaced by one pixel either
  // way would not match.
  for (int y = 0; y < Screen::kHeight; ++y)
    for (int x = 0; x < Screen::kWidth; ++x) screen.setPixel(x, y, static_cast<std::uint8_t>((x * 7 + y * 3) % 16));
  const std::pair<int, int> corners[] = {{-5, -4}, {630, -3}, {-2, 470}, {632, 475}, {300, 200}};
  for (const auto& [left, top] : corners) {
    std::vector<std::uint8_t> image(Graphics::imageSize(left, top, left + 11, top + 9));
    graphics.captureImage(left, top, left + 11, top + 9, image);
    // Off-screen reads give 0, so this one comparison also covers the part of the capture beyond
    // the edge.
    for (int row = 0; row < 10; ++row)
      for (int column = 0; column < 12; ++column)
        ASSERT_EQ(image[4 + row * 12 + column], screen.pixel(left + column, top + row)) << left << "," << top;
    for (PutMode mode : {PutMode::Copy, PutMode::Xor, PutMode::Or, PutMode::And, PutMode::Not}) {
      // Taken afresh for each mode, since the previous mode's drawing is still on the screen.
      const std::vector<std::uint8_t> before = screen.pixels();
      // Drawing three right and two up of the capture means the image does not simply land on
      // itself. From (-5, -4) it goes to (-2, -6), which cuts two columns and six rows.
      const int atX = left + 3, atY = top - 2;
      graphics.drawImage(atX, atY, image, mode);
      for (int y = 0; y < Screen::kHeight; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x) {
          const std::uint8_t old = before[y * Screen::kWidth + x];
          std::uint8_t expected = old;
          // Outside this box the old value is expected, so a clipped row that wrapped round to the
          // other edge would fail.
          if (x >= atX && x < atX + 12 && y >= atY && y < atY + 10) {
            const std::uint8_t source = image[4 + (y - atY) * 12 + (x - atX)];
            switch (mode) {
              case PutMode::Copy: expected = source; break;
              case PutMode::Xor: expected = old ^ source; break;
              case PutMode::Or: expected = old | source; break;
              case PutMode::And: expected = old & source; break;
              // The complement is computed as an int, so the mask brings it back to four bits: 9
              // becomes 6.
              case PutMode::Not: expected = ~source & 15; break;
            }
          }
          ASSERT_EQ(screen.pixel(x, y), expected) << left << "," << top << " mode " << static_cast<int>(mode);
        }
      }
    }
  }
}

}  // namespace
}  // namespace cascata::gfx
