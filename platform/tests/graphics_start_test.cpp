/*
 * Runs startGraphics inside a Runtime and checks what is left once the run has ended: with a host
 * whose display refuses to open, and with a run halted while graphics are open.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics_start.hpp"
#include "platform/pc.hpp"

namespace cascata {
namespace {

// A display that cannot be opened, keeping the fatal messages it is shown.
class NoScreen final : public rt::HostLink {
 public:
  void service(rt::WaitKind) override {}
  bool openDisplay(std::string& reason) override {
    reason = "no screen here";
    return false;
  }
  void showFatalMessage(const std::string& line) override { fatalLines.push_back(line); }
  std::vector<std::string> fatalLines;
};

// Joins the cells of one text row and cuts the trailing blanks. On a blank row find_last_not_of
// gives npos, npos + 1 wraps to 0, and the result is empty.
std::string pageLine(const gfx::Screen& screen, int row) {
  std::string line;
  for (int column = 0; column < gfx::Screen::kTextColumns; ++column)
    line += static_cast<char>(screen.cell(row, column).character);
  return line.substr(0, line.find_last_not_of(' ') + 1);
}

TEST(GraphicsStart, AScreenThatCannotOpenGivesTheLineOnThePageAndToTheOperatorAnd254) {
  rt::Runtime runtime("prog", std::make_unique<rt::VirtualClock>());
  NoScreen noScreen;
  runtime.setHost(&noScreen);
  Pc pc(runtime);
  bool wentOn = false;
  ::testing::internal::CaptureStderr();
  const int status = runtime.run([&] {
    // Must not return here: wentOn stays false, and the status comes back through run.
    startGraphics(pc);
    wentOn = true;
  });
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "prog: no screen here\n");
  EXPECT_EQ(status, kGraphicsErrorStatus);
  EXPECT_FALSE(wentOn);
  EXPECT_EQ(pageLine(pc.screen, 0), "Graphics error: Graphics hardware not detected");
  // With the reason on standard error, the host is shown no fatal message.
  EXPECT_TRUE(noScreen.fatalLines.empty());
}

TEST(GraphicsStart, HoweverTheRunEndsTheTextScreenReturns) {
  rt::Runtime runtime("prog", std::make_unique<rt::VirtualClock>());
  Pc pc(runtime);
  // The second pass starts from what the first halt left, so state that outlived a run would show
  // here.
  for (int run = 0; run < 2; ++run) {
    const int status = runtime.run([&] {
      startGraphics(pc);
      pc.graphics.close();
      startGraphics(pc);
      EXPECT_EQ(pc.screen.mode(), gfx::DisplayMode::Graphics);
      runtime.halt(7);
    });
    EXPECT_EQ(status, 7);
    EXPECT_EQ(pc.screen.mode(), gfx::DisplayMode::Text);
    EXPECT_FALSE(pc.graphics.isOpen());
  }
}

}  // namespace
}  // namespace cascata
