/*
 * Checks how a point is matched to a screen area, first with small made-up lists and then with the
 * editor's own, and how the mouse calls report the state of the emulated device. In the last test
 * the device is moved and pressed directly, while the results are read back through the emulated
 * CPU.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "platform/pc.hpp"
#include "riscotom/editor_screen.hpp"
#include "riscotom/mouse.hpp"

namespace cascata::riscotom {
namespace {

TEST(HitTest, EdgesAreInsideEarlierAreasWinAndTheListEndsAtALeftXOfZero) {
  // A rectangle is given as left, right, top, bottom. Point (15, 35) lies in the first two and
  // gets the first; (0, 0) lies in the third, whose left of 0 ends the list, so it gets 0.
  const std::array<ScreenRect, 3> areas = {ScreenRect{10, 20, 30, 40}, ScreenRect{15, 50, 35, 60}, ScreenRect{0, 0, 0, 0}};
  struct Case {
    int x, y, area;
  };
  for (const Case& c : {Case{10, 30, 1}, Case{20, 40, 1}, Case{9, 30, 0}, Case{21, 35, 2}, Case{15, 35, 1},
                        Case{50, 60, 2}, Case{51, 60, 0}, Case{0, 0, 0}})
    EXPECT_EQ(hitTest(areas, c.x, c.y), c.area) << c.x << "," << c.y;

  const std::array<ScreenRect, 2> endFirst = {ScreenRect{0, 640, 0, 480}, ScreenRect{0, 640, 0, 480}};
  EXPECT_EQ(hitTest(endFirst, 5, 5), 0);
}

TEST(HitTest, TheEditorsAreasMeetWhereTheScreenSaysTheyDo) {
  struct Case {
    int x, y, area;
  };
  for (const Case& c : {Case{480, 30, 1}, Case{619, 54, 1}, Case{540, 55, 0}, Case{540, 66, 2}, Case{540, 450, 12},
                        Case{540, 451, 0}, Case{20, 30, 13}, Case{460, 340, 13}, Case{461, 340, 0},
                        Case{330, 450, 14}, Case{350, 360, 15}, Case{340, 400, 0}})
    EXPECT_EQ(hitTest(kScreenAreas, c.x, c.y), c.area) << c.x << "," << c.y;
}

TEST(MouseUnit, ReadsTheDriverAndHoldsBothButtonsAsNeitherAlone) {
  rt::Runtime runtime{"riscotom", std::make_unique<rt::VirtualClock>()};
  Pc pc{runtime};
  machine::Cpu& cpu = pc.machine.cpu();
  int buttonCount = 0;
  EXPECT_TRUE(mouseSoftReset(cpu));
  EXPECT_TRUE(mouseReset(cpu, buttonCount));
  EXPECT_EQ(buttonCount, 2);
  mouseShowCursor(cpu, true);
  EXPECT_TRUE(pc.mouse.pointerShown());

  pc.mouse.moveTo(100, 200);
  pc.mouse.press(con::MouseButton::Left);
  PressInfo left = mousePressInfo(cpu, 0);
  EXPECT_TRUE(left.leftAloneHeld);
  EXPECT_EQ(left.presses, 1);
  pc.mouse.press(con::MouseButton::Right);
  MouseState both = mouseState(cpu);
  // The left button counts 1 and the right 2.
  EXPECT_EQ(both.buttons, 3);
  EXPECT_FALSE(mousePressInfo(cpu, 0).leftAloneHeld);

  mouseLimitX(cpu, 20, 460);
  mouseLimitY(cpu, 30, 340);
  // The limits apply to moves made by the program too: x 500 is pulled back to 460 and y 10 up to
  // 30.
  mouseMoveTo(cpu, 500, 10);
  EXPECT_EQ(mouseX(cpu), 460);
  EXPECT_EQ(mouseY(cpu), 30);
  EXPECT_EQ(mouseButtons(cpu), 3);
}

}  // namespace
}  // namespace cascata::riscotom
