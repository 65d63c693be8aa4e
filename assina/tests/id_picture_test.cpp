/*
 * Checks on a real graphics screen that the bold call sign is drawn inside the window that is read
 * back, and that readIdPicture maps screen pixels to rows and columns. The fixture opens the
 * graphics before a test draws; the tests then compare lit pixels on the screen with those in the
 * picture.
 */
#include "assina/id_picture.hpp"

#include <gtest/gtest.h>

#include <string>

#include "platform/pc.hpp"

namespace cascata::assina {
namespace {

class IdPictureOnScreen : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pc.graphics.open(), gfx::GraphResult::Ok); }
  // The runtime must be declared before pc, which is built from it.
  rt::Runtime runtime{"assina", std::make_unique<rt::VirtualClock>()};
  Pc pc{runtime};
};

TEST_F(IdPictureOnScreen, BoldCallSignsOfUpToEightCharactersLieInsideTheWindow) {
  const char* callSigns[] = {"K1A",    "W1AW",   "PY2XYZ",   "PU2WMM",   "VE3MWW",   "JA1QQQ",
                             "ZS6MMM", "DL0WWW", "PY2XYZ/P", "PP5MWM/M", "VK2MWM/P", "CE3WWW/9"};
  for (const char* callSign : callSigns) {
    SCOPED_TRACE(callSign);
    pc.graphics.clear();
    drawBoldCallSign(pc.graphics, callSign);
    int litOnScreen = 0, litInWindow = 0;
    for (int y = 0; y < gfx::Screen::kHeight; ++y)
      for (int x = 0; x < gfx::Screen::kWidth; ++x) {
        if (pc.graphics.pixel(x, y) == 0) continue;
        EXPECT_EQ(pc.graphics.pixel(x, y), 15);
        ++litOnScreen;
        if (x >= kPictureLeftX && x <= kPictureRightX && y >= kPictureTopY && y <= kPictureBottomY) ++litInWindow;
      }
    EXPECT_GT(litOnScreen, 0);
    // Equal counts mean that no lit pixel fell outside the window.
    EXPECT_EQ(litInWindow, litOnScreen);
    IdPicture picture = readIdPicture(pc.graphics);
    int litInPicture = 0;
    for (int row = 1; row <= kPictureRows; ++row) litInPicture += picture.litCount(row);
    // The read-back must find the same number of pixels, so none is lost or doubled.
    EXPECT_EQ(litInPicture, litOnScreen);
  }
}

TEST_F(IdPictureOnScreen, ReadsColoursAboveOneAsLitRowOneAtTheBottom) {
  // Column is x - 340 and row is 325 - y, so (341, 324) is row 1, column 1.
  pc.graphics.putPixel(341, 324, 2);   // row 1, column 1
  pc.graphics.putPixel(510, 295, 15);  // row 30, column 170
  pc.graphics.putPixel(400, 310, 1);   // blue is not lit
  pc.graphics.putPixel(340, 324, 15);  // outside, left
  pc.graphics.putPixel(341, 325, 15);  // outside, below
  pc.graphics.putPixel(511, 294, 15);  // outside, above right
  IdPicture picture = readIdPicture(pc.graphics);
  EXPECT_TRUE(picture.lit(1, 1));
  EXPECT_TRUE(picture.lit(30, 170));
  // This is the blue pixel: 325 - 310 = 15 and 400 - 340 = 60.
  EXPECT_FALSE(picture.lit(15, 60));
  int lit = 0;
  for (int row = 1; row <= kPictureRows; ++row) lit += picture.litCount(row);
  // Of the six pixels, the blue one and the three outside must not count.
  EXPECT_EQ(lit, 2);
}

}  // namespace
}  // namespace cascata::assina
