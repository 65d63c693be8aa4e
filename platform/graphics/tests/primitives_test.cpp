/*
 * Checks the drawing primitives by gathering the lit pixels of one colour and comparing them, as a
 * set or by count, with what the geometry demands. Tests that draw several cases clear the screen
 * in between, since leftovers of the same colour would be counted. The remaining tests cover the
 * state around drawing: defaults after reopening, a rejected font number, result messages and the
 * revision counter.
 */
#include "platform/graphics/tests/graphics_fixture.hpp"

namespace cascata::gfx {
namespace {

using testing::GraphicsTest;
using Pixels = std::set<std::pair<int, int>>;

// Both ends are inclusive, so (10, 20) to (30, 25) gives 21 x 6 = 126 pixels.
Pixels box(int left, int top, int right, int bottom) {
  Pixels pixels;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) pixels.emplace(x, y);
  return pixels;
}

// The sides overlap at the corners, and the set keeps each corner once; a full-screen frame has 2
// x 640 + 2 x 480 - 4 = 2236 pixels.
Pixels outline(int left, int top, int right, int bottom) {
  Pixels pixels;
  for (int x = left; x <= right; ++x) pixels.insert({{x, top}, {x, bottom}});
  for (int y = top; y <= bottom; ++y) pixels.insert({{left, y}, {right, y}});
  return pixels;
}

// Corners as handed to the call, beside the ordered and clipped box they must produce.
struct Corners {
  int x1, y1, x2, y2;
  int left, top, right, bottom;  // what lies on screen
};

const Corners kCorners[] = {
    {10, 20, 30, 25, 10, 20, 30, 25},       // in order
    {30, 25, 10, 20, 10, 20, 30, 25},       // reversed
    {30, 20, 10, 25, 10, 20, 30, 25},       // mixed
    {5, 5, 5, 5, 5, 5, 5, 5},               // a single pixel
    {-5, -3, 3, 4, 0, 0, 3, 4},             // over the top left edge
    {630, 470, 700, 500, 630, 470, 639, 479},  // over the bottom right edge
};

TEST_F(GraphicsTest, BarsFillTheirCornersInclusivelyInEitherOrderClippedToTheScreen) {
  for (const Corners& c : kCorners) {
    graphics.clear();
    graphics.setFillStyle(FillPattern::Solid, 4);
    graphics.bar(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(pixelsOf(4), box(c.left, c.top, c.right, c.bottom)) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST_F(GraphicsTest, RectanglesOutlineTheirCornersInclusivelyInEitherOrder) {
  for (const Corners& c : kCorners) {
    // For these cases outline() would put sides along the screen edge, whereas a clipped rectangle
    // simply loses the sides that lie off the screen.
    if (c.x1 < 0 || c.x2 > 639) continue;  // clipped outlines are checked below
    graphics.clear();
    graphics.setColour(9);
    graphics.rectangle(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(pixelsOf(9), outline(c.left, c.top, c.right, c.bottom)) << c.x1 << "," << c.y1;
  }
  graphics.clear();
  graphics.setColour(9);
  graphics.rectangle(0, 0, 639, 479);  // the programs' screen frame
  EXPECT_EQ(pixelsOf(9), outline(0, 0, 639, 479));
  graphics.clear();
  // The top and left sides are off the screen. What remains is x 0 to 5 of the bottom side and y 0
  // to 5 of the right side, 11 pixels with (5, 5) shared. The colour set earlier must survive the
  // clear.
  graphics.rectangle(-10, -10, 5, 5);  // only the on-screen sides show
  EXPECT_EQ(pixelsOf(9), (Pixels{{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}}));
}

TEST_F(GraphicsTest, LinesIncludeBothEndPointsInEveryDirection) {
  struct Case {
    int x1, y1, x2, y2;
    std::size_t pixels;
  };
  // The expected count is the larger of the two distances plus one: (100, 100) to (130, 110) spans
  // 30 and 10, hence 31.
  const Case cases[] = {{10, 10, 20, 10, 11}, {20, 10, 10, 10, 11}, {10, 10, 10, 30, 21},
                        {10, 30, 10, 10, 21}, {0, 0, 9, 9, 10},     {9, 0, 0, 9, 10},
                        {100, 100, 130, 110, 31}, {7, 7, 7, 7, 1}};
  for (const Case& c : cases) {
    graphics.clear();
    graphics.setColour(12);
    graphics.line(c.x1, c.y1, c.x2, c.y2);
    Pixels lit = pixelsOf(12);
    EXPECT_EQ(lit.size(), c.pixels) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    EXPECT_TRUE(lit.count({c.x1, c.y1}) && lit.count({c.x2, c.y2}));
  }
}

TEST_F(GraphicsTest, DottedLinesLightEveryOtherPixelFromTheFirstPoint) {
  graphics.setColour(10);
  graphics.setLineStyle(LineStyle::Dotted);
  // The line covers 101 pixels and starts with a lit one at y = 180, so the even distances from
  // there are lit, 51 in all.
  graphics.line(50, 180, 50, 80);  // as the band-edge marks are drawn, bottom up
  Pixels lit = pixelsOf(10);
  EXPECT_EQ(lit.size(), 51u);
  for (int y = 80; y <= 180; ++y) EXPECT_EQ(lit.count({50, y}), (180 - y) % 2 == 0 ? 1u : 0u) << y;
  graphics.setLineStyle(LineStyle::Solid);
  // Drawn in the same colour at another x, so its 101 pixels add to the dotted 51 and show that
  // the solid style is back.
  graphics.line(60, 80, 60, 180);
  EXPECT_EQ(pixelsOf(10).size(), 51u + 101u);
}

TEST_F(GraphicsTest, LineToDrawsFromThePenAndMovesIt) {
  graphics.setColour(2);
  graphics.moveTo(10, 10);
  graphics.lineTo(15, 10);
  // Starts on (15, 10), which the previous line already lit, so the two lines together light 6 + 2
  // = 8 pixels.
  graphics.lineTo(15, 12);
  EXPECT_EQ(graphics.penX(), 15);
  EXPECT_EQ(graphics.penY(), 12);
  EXPECT_EQ(pixelsOf(2), (Pixels{{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {15, 10}, {15, 11}, {15, 12}}));
}

TEST_F(GraphicsTest, DrawingOffTheScreenChangesNothingAndReadsGiveBlack) {
  graphics.setColour(15);
  graphics.putPixel(-1, 0, 15);
  // One column past the right edge on the last row: without a bounds check the index would be 479
  // * 640 + 640 = 307200, just beyond the pixel store.
  graphics.putPixel(640, 479, 15);
  graphics.line(-100, -5, 900, -5);
  graphics.line(700, 0, 700, 479);
  EXPECT_TRUE(pixelsOf(15).empty());
  EXPECT_EQ(graphics.pixel(-1, -1), 0);
  EXPECT_EQ(graphics.pixel(640, 480), 0);
  graphics.line(-100, 240, 900, 240);  // crosses the whole screen
  EXPECT_EQ(pixelsOf(15).size(), 640u);
}

TEST_F(GraphicsTest, OpeningAgainStartsFromACleanScreenAndTheDefaults) {
  graphics.setColour(3);
  graphics.setLineStyle(LineStyle::Dotted);
  graphics.putPixel(1, 1, 5);
  graphics.close();
  EXPECT_EQ(screen.mode(), DisplayMode::Text);
  ASSERT_EQ(graphics.open(), GraphResult::Ok);
  EXPECT_EQ(screen.mode(), DisplayMode::Graphics);
  EXPECT_EQ(graphics.pixel(1, 1), 0);
  EXPECT_EQ(graphics.colour(), 15);
  // Four lit pixels show that both the default colour and the solid style are back; a dotted line
  // would light two.
  graphics.line(0, 0, 3, 0);
  EXPECT_EQ(pixelsOf(15).size(), 4u);
}

TEST_F(GraphicsTest, AnUnknownFontNumberLeavesTheTextStyleAsItWas) {
  graphics.setTextStyle(FontId::Small, TextDirection::Horizontal, 6);
  // The call is refused as a whole: the size 2 passed with the unknown font must not be stored
  // either.
  graphics.setTextStyle(static_cast<FontId>(4), TextDirection::Horizontal, 2);
  EXPECT_EQ(graphics.textStyle().font, FontId::Small);
  EXPECT_EQ(graphics.textStyle().size, 6);
  EXPECT_EQ(graphics.lastResult(), GraphResult::InvalidFontNumber);
}

TEST(GraphResultMessages, EveryCodeHasItsOwnMessage) {
  std::set<std::string_view> messages;
  // Codes 0 to -14 make 15 values, and two codes sharing a message would shrink the set.
  for (int code = 0; code >= -14; --code) messages.insert(graphResultMessage(static_cast<GraphResult>(code)));
  EXPECT_EQ(messages.size(), 15u);
  EXPECT_EQ(graphResultMessage(GraphResult::NotDetected), "Graphics hardware not detected");
}

// The display presents when the revision moves; a loop that draws the same label on every turn
// must not keep it presenting (and awake).
TEST_F(GraphicsTest, DrawingWhatIsAlreadyThereChangesNothingToShow) {
  graphics.setTextStyle(FontId::Triplex, TextDirection::Horizontal, 1);
  graphics.setColour(14);
  graphics.outTextAt(100, 100, "Copiar");
  const std::uint64_t drawn = screen.revision();
  graphics.outTextAt(100, 100, "Copiar");
  graphics.setFillStyle(FillPattern::Solid, 0);
  // Paints colour 0 over an area that is already 0, so the revision must stay put for bars as well
  // as for text.
  graphics.bar(0, 0, 50, 50);
  EXPECT_EQ(screen.revision(), drawn);
  // A real change must still move the revision, or a counter that had stopped would pass the check
  // above.
  graphics.putPixel(10, 10, 3);
  EXPECT_GT(screen.revision(), drawn);
}

}  // namespace
}  // namespace cascata::gfx
