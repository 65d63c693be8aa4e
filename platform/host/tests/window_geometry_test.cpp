#include "platform/host/window/window_geometry.hpp"

#include <gtest/gtest.h>

namespace cascata::host {
namespace {

// The smaller of the two whole quotients decides: 1920x800 for 400 lines gives 3 and 2, so 2. One
// pixel short, 1279 / 640, drops to 1, and 320x200 still gives 1 although the picture does not
// fit.
TEST(WindowGeometry, ScaleIsTheLargestWholeFactorThatFitsAndAtLeastOne) {
  struct Case {
    int areaWidth, areaHeight, pictureHeight, scale;
  };
  const Case cases[] = {
      {1920, 1040, 480, 2}, {1280, 960, 480, 2}, {1279, 960, 480, 1}, {1280, 959, 480, 1},  {3840, 2120, 480, 4},
      {800, 600, 480, 1},   {320, 200, 480, 1},  {1920, 800, 400, 2}, {1280, 1200, 400, 2}, {1920, 1200, 400, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fittingScale(c.areaWidth, c.areaHeight, 640, c.pictureHeight), c.scale)
        << c.areaWidth << "x" << c.areaHeight << " for a picture 640x" << c.pictureHeight;
}

// The first window's picture and frame fit the desktop; an unknown frame is a title bar's room.
TEST(WindowGeometry, FirstWindowFitsTheDesktopWithItsFrame) {
  struct Case {
    int usableWidth, usableHeight;
    WindowFrame frame;
    int scale;
  };
  const Case cases[] = {
      {1280, 1024, {16, 39}, 1},  // Windows' frame beside a scale-2 picture is wider than the desktop
      {1280, 1024, {0, 0}, 2},    // no window manager, or not told yet: only a title bar's room
      {1920, 1040, {16, 39}, 2}, {2560, 1400, {0, 0}, 2}, {2560, 1440, {16, 39}, 2},
      {1296, 999, {16, 39}, 2},   {3840, 2120, {16, 39}, 4}, {800, 600, {16, 39}, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(firstWindowScale(c.usableWidth, c.usableHeight, c.frame, 640, 480), c.scale)
        << c.usableWidth << "x" << c.usableHeight << " with a frame " << c.frame.width << "x" << c.frame.height;
}

TEST(WindowGeometry, PictureIsCentredWithBlackBordersAroundIt) {
  PicturePlacement exact = placePicture(1280, 960, 640, 480);
  EXPECT_EQ(exact.scale, 2);
  EXPECT_EQ(exact.offsetX, 0);
  EXPECT_EQ(exact.offsetY, 0);

  // Half of what is left over goes on each side: (1400 - 1280) / 2 = 60 and (1000 - 960) / 2 = 20.
  PicturePlacement wide = placePicture(1400, 1000, 640, 480);
  EXPECT_EQ(wide.scale, 2);
  EXPECT_EQ(wide.offsetX, 60);
  EXPECT_EQ(wide.offsetY, 20);

  // The text page in a window made for the graphics screen.
  PicturePlacement text = placePicture(1280, 960, 640, 400);
  EXPECT_EQ(text.scale, 2);
  EXPECT_EQ(text.offsetY, 80);
}

TEST(WindowGeometry, WindowPixelsMapToScreenPixelsHeldToTheScreen) {
  // The fields are scale, offsets, then the shown width and height. At scale 3, window x 60 to 62
  // is screen x 0 and 63 is 1. A point in the border is held to the nearest edge on that axis
  // alone, so (360, 0) gives (100, 0).
  PicturePlacement placement{3, 60, 20, 3 * 640, 3 * 480};
  struct Case {
    int windowX, windowY, x, y;
  };
  const Case cases[] = {
      {60, 20, 0, 0},        {62, 22, 0, 0},       {63, 23, 1, 1},  {60 + 3 * 639 + 2, 20 + 3 * 479 + 2, 639, 479},
      {59, 19, 0, 0},        {0, 0, 0, 0},         {-50, -7, 0, 0}, {5000, 5000, 639, 479},
      {60 + 300, 0, 100, 0}, {0, 20 + 150, 0, 50},
  };
  for (const Case& c : cases) {
    ScreenPoint point = windowToPicture(c.windowX, c.windowY, placement, 640, 480);
    EXPECT_EQ(point.x, c.x) << c.windowX << "," << c.windowY;
    EXPECT_EQ(point.y, c.y) << c.windowX << "," << c.windowY;
  }
  PicturePlacement textPlacement{3, 60, 20, 3 * 640, 3 * 400};
  EXPECT_EQ(windowToPicture(100, 5000, textPlacement, 640, 400).y, 399);
}

TEST(WindowGeometry, AWindowSmallerThanThePictureShowsItWholeShrunkWithItsProportions) {
  struct Case {
    int outputWidth, outputHeight, pictureHeight;
    int offsetX, offsetY, width, height;
  };
  const Case cases[] = {
      {320, 240, 480, 0, 0, 320, 240},    // half size
      {400, 480, 480, 0, 90, 400, 300},   // too narrow: bands above and below
      {640, 300, 480, 120, 0, 400, 300},  // too low: bands left and right
      {600, 400, 400, 0, 12, 600, 375},   // the text page
      {1, 1, 480, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    const PicturePlacement p = placePicture(c.outputWidth, c.outputHeight, 640, c.pictureHeight);
    EXPECT_EQ(p.scale, 0);
    EXPECT_EQ(p.offsetX, c.offsetX) << c.outputWidth << "x" << c.outputHeight;
    EXPECT_EQ(p.offsetY, c.offsetY) << c.outputWidth << "x" << c.outputHeight;
    EXPECT_EQ(p.width, c.width) << c.outputWidth << "x" << c.outputHeight;
    EXPECT_EQ(p.height, c.height) << c.outputWidth << "x" << c.outputHeight;
  }
  // The pointer still names the pixel under it, and every pixel of the picture can be reached.
  const PicturePlacement half = placePicture(320, 240, 640, 480);
  EXPECT_EQ(windowToPicture(0, 0, half, 640, 480).x, 0);
  EXPECT_EQ(windowToPicture(160, 120, half, 640, 480).x, 320);
  EXPECT_EQ(windowToPicture(160, 120, half, 640, 480).y, 240);
  EXPECT_EQ(windowToPicture(319, 239, half, 640, 480).x, 638);
}

}  // namespace
}  // namespace cascata::host
