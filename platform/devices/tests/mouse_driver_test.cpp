/*
 * Calls the mouse driver through its software interrupt, as a program does, and checks the
 * registers it returns against input fed in from the host side. Input is given directly or queued
 * in the host, which releases one event at each mouse poll; that is how the tests place events
 * between two reads.
 */
#include "platform/devices/mouse_driver.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

namespace cascata::dev {
namespace {

// The host side: each read of the driver lets the next queued host event happen first.
struct QueuedHost final : rt::HostLink {
  void service(rt::WaitKind why) override {
    // Other kinds of wait leave the queue alone, so events are used up only by the driver's polls.
    if (why == rt::WaitKind::MousePoll && !events.empty()) {
      events.front()();
      events.pop_front();
    }
  }
  bool openDisplay(std::string&) override { return true; }
  void showFatalMessage(const std::string&) override {}
  std::deque<std::function<void()>> events;
};

struct MouseDriverTest : ::testing::Test {
  MouseDriverTest() { runtime.setHost(&host); }
  // Hands back the registers as the interrupt left them; the function number goes in AX.
  machine::Registers call(std::uint16_t function, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0) {
    machine::Registers registers;
    registers.ax = function;
    registers.bx = bx;
    registers.cx = cx;
    registers.dx = dx;
    machine.cpu().softwareInterrupt(MouseDriver::kVector, registers);
    return registers;
  }

  rt::Runtime runtime{"test", std::make_unique<rt::VirtualClock>()};
  QueuedHost host;
  machine::Machine machine{runtime};
  con::MouseInput input;
  MouseDriver driver{machine, input};
};

TEST_F(MouseDriverTest, BothResetsAnswerInstalledWithTwoButtonsAndAHiddenCentredPointer) {
  for (std::uint16_t function : {0x00, 0x21}) {
    // Moved off centre and shown first, so that the centre and the hidden state below can only
    // come from the reset.
    input.moveTo(5, 6);
    call(0x01);
    machine::Registers answer = call(function);
    EXPECT_EQ(answer.ax, 0xFFFF);
    EXPECT_EQ(answer.bx, 2);
    EXPECT_FALSE(input.pointerShown());
    machine::Registers state = call(0x03);
    EXPECT_EQ(state.cx, 320);
    EXPECT_EQ(state.dx, 240);
  }
}

TEST_F(MouseDriverTest, ThePointerShowsOnlyWhenEveryHideHasHadItsShow) {
  call(0x00);
  call(0x01);
  EXPECT_TRUE(input.pointerShown());
  call(0x01);  // a second show while shown does not bank a hide
  call(0x02);
  EXPECT_FALSE(input.pointerShown());
  // The second hide in a row: one show leaves the pointer hidden, and only the next brings it
  // back.
  call(0x02);
  call(0x01);
  EXPECT_FALSE(input.pointerShown());
  call(0x01);
  EXPECT_TRUE(input.pointerShown());
}

TEST_F(MouseDriverTest, StateSeesTheHostBetweenReadsWithinTheRangeTheProgramSet) {
  call(0x00);
  call(0x07, 0, 460, 20);  // either order
  call(0x08, 0, 30, 340);
  host.events.push_back([&] {
    // Outside both ranges: x 600 comes back as 460 and y 10 as 30.
    input.moveTo(600, 10);
    input.press(con::MouseButton::Left);
    input.press(con::MouseButton::Middle);
  });
  machine::Registers state = call(0x03);
  EXPECT_EQ(state.bx, 1) << "a two-button driver reports no middle button";
  EXPECT_EQ(state.cx, 460);
  EXPECT_EQ(state.dx, 30);

  // Setting the position is held to the range as well: 5 becomes 20 and 1000 becomes 340.
  call(0x04, 0, 5, 1000);
  state = call(0x03);
  EXPECT_EQ(state.cx, 20);
  EXPECT_EQ(state.dx, 340);
  EXPECT_EQ(input.x(), 20) << "the display draws the pointer the program reads";

  call(0x07, 0, 1, 619);
  call(0x08, 0, 1, 479);
  host.events.push_back([&] { input.moveTo(639, 0); });
  state = call(0x03);
  EXPECT_EQ(state.cx, 619);
  EXPECT_EQ(state.dx, 1);
}

TEST_F(MouseDriverTest, AClickDeliveredWholeBetweenTwoReadsIsSeenDownOnce) {
  call(0x00);
  // Press and release fall in one event, so the button is already up when the driver looks; the
  // first read must still report it and the second must not.
  host.events.push_back([&] {
    input.press(con::MouseButton::Left);
    input.release(con::MouseButton::Left);
  });
  EXPECT_EQ(call(0x03).bx, 1);
  EXPECT_EQ(call(0x03).bx, 0);
}

TEST_F(MouseDriverTest, PressInformationCountsSinceTheLastCallAndKeepsTheLastPressInsideTheRange) {
  call(0x00);
  input.moveTo(500, 100);
  input.press(con::MouseButton::Left);
  input.release(con::MouseButton::Left);
  input.moveTo(100, 200);
  input.press(con::MouseButton::Left);
  input.moveTo(300, 300);
  input.press(con::MouseButton::Right);
  // The range narrows only after the presses; the last left one, at 100, lies inside it and is
  // reported unchanged.
  call(0x07, 0, 20, 460);

  machine::Registers left = call(0x05, 0);
  // Left and right are both still held, which sets bits 0 and 1.
  EXPECT_EQ(left.ax, 3);
  EXPECT_EQ(left.bx, 2);
  EXPECT_EQ(left.cx, 100);
  EXPECT_EQ(left.dx, 200);
  machine::Registers again = call(0x05, 0);
  EXPECT_EQ(again.bx, 0);
  EXPECT_EQ(again.cx, 100) << "the last press stays where it was";

  input.moveTo(500, 100);
  call(0x07, 0, 0, 639);
  // The left button is still down from before and must go up to be pressed anew.
  input.release(con::MouseButton::Left);
  input.press(con::MouseButton::Left);  // at 500, then the range narrows again
  call(0x07, 0, 20, 460);
  // The press was stored at 500 and is held to the range in force at the call, so it reads 460.
  EXPECT_EQ(call(0x05, 0).cx, 460);

  // Each button has its own count, so the calls for the left one have not used up this press.
  machine::Registers right = call(0x05, 1);
  EXPECT_EQ(right.bx, 1);
  EXPECT_EQ(right.cx, 300);
}

}  // namespace
}  // namespace cascata::dev
