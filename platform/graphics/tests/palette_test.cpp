/*
 * Checks the colour finally shown for a colour number, by default and after palette registers or
 * DAC entries change.
 */
#include "platform/graphics/tests/graphics_fixture.hpp"

namespace cascata::gfx {
namespace {

using testing::GraphicsTest;

TEST_F(GraphicsTest, TheDefaultPaletteShowsTheSixteenStandardColours) {
  struct Case {
    int colour;
    Rgb8 shown;
  };
  // Colour 6, for example, goes through register value 20 to DAC levels 42, 21, 0, which widen to
  // 170, 85, 0.
  const Case cases[] = {{0, {0, 0, 0}},        {1, {0, 0, 170}},      {6, {170, 85, 0}},
                        {7, {170, 170, 170}},  {8, {85, 85, 85}},     {9, {85, 85, 255}},
                        {12, {255, 85, 85}},   {14, {255, 255, 85}},  {15, {255, 255, 255}}};
  for (const Case& c : cases) {
    Rgb8 shown = screen.shownColour(static_cast<std::uint8_t>(c.colour));
    EXPECT_EQ(shown.r, c.shown.r) << c.colour;
    EXPECT_EQ(shown.g, c.shown.g) << c.colour;
    EXPECT_EQ(shown.b, c.shown.b) << c.colour;
  }
}

TEST_F(GraphicsTest, SettingDacEntryTwentyRecoloursColourSix) {
  // Register 6 holds 20 by default, so changing that DAC entry recolours colour 6 with its
  // register untouched.
  graphics.setRgbPalette(20, 0, 63, 0);
  Rgb8 shown = screen.shownColour(6);
  EXPECT_EQ(shown.g, 255);
  EXPECT_EQ(shown.r, 0);
  // Colour 1 now shares the entry with colour 6.
  graphics.setPalette(1, 20);
  EXPECT_EQ(screen.shownColour(1).g, 255);
  graphics.close();
  graphics.open();
  EXPECT_EQ(screen.shownColour(6).r, 170) << "opening graphics again restores the palette";
}

}  // namespace
}  // namespace cascata::gfx
