/*
 * Feeds keys to the text window one step at a time and checks where the text cursor ends up, what
 * is drawn on the screen and when the program should end. The fixture draws the frames and the
 * grid first, because the tests read pixels and copy text onto the canvas. Cursor positions come
 * in threes: x, y and the y at which the current line starts. The last test sets the cursor by
 * hand to see how much of the window is copied.
 */
#include "riscotom/text_window.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/pc.hpp"
#include "riscotom/canvas_window.hpp"
#include "riscotom/editor_screen.hpp"
#include "riscotom/editor_state.hpp"
#include "riscotom/palette.hpp"

namespace cascata::riscotom {
namespace {

struct TextWindowTest : ::testing::Test {
  TextWindowTest() {
    pc.graphics.open();
    drawFrames(pc.graphics);
    drawGrid(pc.graphics);
  }
  // Each key through one step of the window, as the main loop hands them over.
  bool press(const std::string& keys) {
    bool ended = false;
    for (char key : keys) {
      pc.keyboard.push(static_cast<std::uint8_t>(key));
      // A zero only announces an extended key, so no step is taken until its second byte is in the
      // queue.
      if (key != '\0') ended = textWindowStep(editor);
    }
    return ended;
  }
  bool extended(std::uint8_t scan) {
    // The two bytes of an extended key are consumed by a single step. The codes used are 72 up, 75
    // left, 77 right, 80 down and 83 Del.
    pc.keyboard.push(0);
    pc.keyboard.push(scan);
    return textWindowStep(editor);
  }
  TextCursor at(int x, int y, int lineY) { return TextCursor{x, y, lineY}; }
  bool inkInBox(int x, int y) {
    for (int py = y + 1; py < y + 16; ++py)
      for (int px = x + 1; px < x + 9; ++px)
        if (pc.graphics.pixel(px, py) == kWhite) return true;
    return false;
  }

  rt::Runtime runtime{"riscotom", std::make_unique<rt::VirtualClock>()};
  Pc pc{runtime};
  Editor editor{pc};
};

TEST_F(TextWindowTest, CharactersClimbALineAndWrapUpwardsTheTopLineKeepsItsLastPlace) {
  press("ABCDEFGHI");
  // Each place is 9 pixels right of the last and 1 higher, so the tenth is at 360 + 81 = 441 and
  // 420 - 9 = 411. Lines start 19 pixels apart, at 420, 401 and 382.
  EXPECT_EQ(editor.cursor, at(441, 411, 420)) << "the tenth place is 9 pixels higher than the first";
  press("J");
  EXPECT_EQ(editor.cursor, at(360, 401, 401));
  EXPECT_TRUE(inkInBox(360, 420));
  press("\r");
  EXPECT_EQ(editor.cursor, at(360, 382, 382));
  press("\r");
  EXPECT_EQ(editor.cursor, at(360, 382, 382)) << "Enter on the top line does nothing";
  press("0123456789XY");
  EXPECT_EQ(editor.cursor, at(441, 373, 382)) << "the eleventh and twelfth replace the tenth";
}

TEST_F(TextWindowTest, BackspaceStepsBackAcrossALineAndBlackensTheCellUnderTheCursor) {
  press("A");
  extended(75);  // Left, back onto the A
  press("\b");
  EXPECT_EQ(editor.cursor, at(360, 420, 420)) << "at the start of the bottom line nothing moves";
  EXPECT_FALSE(inkInBox(360, 420));

  press("ABCDEFGHIJ");
  ASSERT_EQ(editor.cursor, at(360, 401, 401));
  // From the start of the second line the cursor goes back to the tenth place of the line below,
  // where the J is blackened.
  press("\b");
  EXPECT_EQ(editor.cursor, at(441, 411, 420));
  EXPECT_FALSE(inkInBox(441, 411));
  press("\b");
  EXPECT_EQ(editor.cursor, at(432, 412, 420));
}

TEST_F(TextWindowTest, ArrowsKeepInsideTheThreeLinesAndDelClearsEverything) {
  extended(80);
  extended(75);
  EXPECT_EQ(editor.cursor, at(360, 420, 420)) << "no line below the bottom one, no place left of the first";
  extended(72);
  extended(72);
  extended(72);
  EXPECT_EQ(editor.cursor, at(360, 382, 382));
  for (int i = 0; i < 12; ++i) extended(77);
  EXPECT_EQ(editor.cursor, at(441, 373, 382));
  extended(80);
  // Down keeps the place within the line, so x stays 441 while both y values grow by 19.
  EXPECT_EQ(editor.cursor, at(441, 392, 401));
  press("Z");
  EXPECT_TRUE(inkInBox(441, 392));
  extended(83);
  EXPECT_EQ(editor.cursor, at(360, 420, 420));
  for (int y = 361; y < 450; ++y)
    for (int x = 351; x < 460; ++x) ASSERT_NE(pc.graphics.pixel(x, y), kWhite) << x << "," << y;
}

TEST_F(TextWindowTest, EscIsWrittenAndEndsTheProgramAsDoesTheQuitButton) {
  EXPECT_FALSE(textWindowStep(editor)) << "no key, nothing to do";
  EXPECT_TRUE(press("\x1b"));
  EXPECT_EQ(editor.cursor, at(369, 419, 420));
  // No key is waiting here, so the chosen tool alone ends the program.
  editor.activeTool = kQuit;
  EXPECT_TRUE(textWindowStep(editor));
}

TEST_F(TextWindowTest, CopyingTakesTheLinesTheCursorReachedAndOnlyEverAddsCells) {
  struct Case {
    TextCursor cursor;
    int rows;
  };
  for (const Case& c : {Case{at(360, 401, 401), 26}, Case{at(360, 382, 382), 45}, Case{at(441, 373, 382), 62},
                        Case{at(369, 419, 420), 18}}) {
    clearCanvas(pc.graphics);
    paintCell(pc.graphics, 62, 1, kWhite);
    pc.graphics.setFillStyle(gfx::FillPattern::Solid, kWhite);
    // With the whole window white, each copied row shows up in column 88, where the rows are
    // counted.
    pc.graphics.bar(351, 361, 459, 449);
    editor.cursor = c.cursor;
    copyTextToCanvas(editor);
    // The second copy must change nothing; an exclusive or would blacken the cells again.
    copyTextToCanvas(editor);
    Canvas canvas = canvasSnapshot(pc.graphics);
    int copiedRows = 0;
    while (copiedRows < kRows && canvas.white(copiedRows + 1, 88)) ++copiedRows;
    EXPECT_EQ(copiedRows, c.rows);
    EXPECT_EQ(highestUsedRow(canvas), 62);
    EXPECT_TRUE(canvas.white(62, 1)) << "copying never blackens a cell";
  }
}

}  // namespace
}  // namespace cascata::riscotom
