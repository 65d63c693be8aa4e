/*
 * Plays scripts of pointer and key actions through the editor and checks the canvas, the screen
 * and the journal of drawn texts they leave. Each EditorRun starts afresh, so whatever a step
 * depends on, such as a selection before Copy, has to be in the same script, and Esc ends it.
 * Cells are 5 pixels wide and high: column c lies between x = 15 + 5c and 20 + 5c, row r between y
 * = 340 - 5r and 345 - 5r.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "riscotom/palette.hpp"
#include "riscotom/tests/editor_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace cascata::riscotom {
namespace {

using namespace testing;

struct ToolsTest : test_support::InTempFolder {};

int whiteCells(const Canvas& canvas) {
  int count = 0;
  for (const auto& row : canvas.cells)
    for (bool white : row) count += white;
  return count;
}

Canvas cellsOf(std::initializer_list<std::pair<int, int>> cells) {
  Canvas canvas;
  for (auto [row, column] : cells) canvas.set(row, column, true);
  return canvas;
}

TEST_F(ToolsTest, DraggingPaintsEveryCellCrossedAndTheRightButtonErases) {
  EditorRun run(clickButton(kDraw) + pressAt("left", cellX(10), cellY(10)) + moveTo(cellX(20), cellY(10)) +
                moveTo(cellX(20), cellY(15)) + release("left") + pressAt("right", cellX(12), cellY(10)) +
                moveTo(cellX(14), cellY(10)) + release("right") + markCell(40, 40) +
                clickAt("right", cellX(40), cellY(40)) + "key Esc\n");
  Canvas canvas = run.canvas();
  for (int column = 10; column <= 20; ++column)
    EXPECT_EQ(canvas.white(10, column), column < 12 || column > 14) << column;
  for (int row = 10; row <= 15; ++row) EXPECT_TRUE(canvas.white(row, 20)) << row;
  EXPECT_FALSE(canvas.white(40, 40)) << "marked and erased without moving";
  // Row 10 keeps 11 - 3 = 8 cells and column 20 adds rows 11 to 15; the total shows that no other
  // cell was painted.
  EXPECT_EQ(whiteCells(canvas), 8 + 5);
}

// A press let go before the Draw tool reads the mask again (a touchpad's tap, xdotool's click)
// still paints, or erases, the cell where it was pressed. Both buttons at once do neither.
TEST_F(ToolsTest, AClickTooShortForTheMaskStillPaintsOrErasesItsCell) {
  // No wait stands between press and release, so the tool cannot count on seeing the button held.
  const auto quick = [](const std::string& button, int row, int column) {
    return moveTo(cellX(column), cellY(row)) + "press " + button + "\nrelease " + button + "\nwait 50\n";
  };
  const std::string painted = clickButton(kDraw) + markCell(30, 30) + markCell(31, 31);
  EditorRun run(painted + quick("left", 5, 5) + quick("left", 5, 6) + quick("left", 5, 6) + quick("right", 30, 30) +
                moveTo(cellX(31), cellY(31)) + "press left\npress right\nrelease left\nrelease right\nwait 50\n" +
                "key Esc\n");
  // The second click on (5, 6) paints it again rather than toggling it, the right click clears
  // (30, 30), and (31, 31) stays white under both buttons.
  EXPECT_EQ(run.canvas(), cellsOf({{5, 5}, {5, 6}, {31, 31}}));

  // Presses made before the tool was chosen (the right button that left a prompt) do not count.
  EditorRun prompt(clickButton(kDraw) + markCell(20, 20) + clickButton(kGenerate) + "wait 50\n" +
                   clickAt("right", cellX(20), cellY(20)) + clickButton(kDraw) + moveTo(cellX(20), cellY(20)) +
                   "key Esc\n");
  // Had the right press that left the prompt been kept, moving the pointer onto (20, 20) would
  // have erased it.
  EXPECT_EQ(prompt.canvas(), cellsOf({{20, 20}}));
}

TEST_F(ToolsTest, APointerOnAGridLineCountsForTheCellLeftOrAboveAndOnTheFramePaintsNothing) {
  struct Case {
    int x, y;
    std::optional<std::pair<int, int>> cell;
  };
  // The grid runs from x = 20 to 460 and from y = 30 to 340. A point on the left or top line has
  // no cell before it; x = 460 falls to column 88 (455 to 460) and y = 100 to row 49 (95 to 100).
  for (const Case& c : {Case{20, 100, std::nullopt}, Case{100, 30, std::nullopt}, Case{460, 100, {{49, 88}}},
                        Case{100, 340, {{1, 16}}}, Case{25, 35, {{62, 1}}}, Case{21, 31, {{62, 1}}}}) {
    EditorRun run(clickButton(kDraw) + clickAt("left", c.x, c.y) + "key Esc\n");
    Canvas canvas = run.canvas();
    EXPECT_EQ(whiteCells(canvas), c.cell ? 1 : 0) << c.x << "," << c.y;
    if (c.cell) {
      EXPECT_TRUE(canvas.white(c.cell->first, c.cell->second)) << c.x << "," << c.y;
    }
    // This pixel is in row 48, column 17, which no case paints; white here would mean that a fill
    // had crossed a grid line.
    EXPECT_EQ(run.pc().graphics.pixel(102, 102), kBlack) << "the fill stayed in its cell";
  }
}

TEST_F(ToolsTest, TheStatusLineNamesThePointersCellAndTheFullestRow) {
  EditorRun run(clickButton(kDraw) + pressAt("left", cellX(1), cellY(5)) + moveTo(cellX(88), cellY(5)) +
                release("left") + moveTo(cellX(3), cellY(7)) + "key Esc\n");
  // Walks back from the newest entry, so the text drawn last at that place decides; an older match
  // does not count, nor does a place never written to.
  auto whiteAt = [&](int x, const std::string& text) {
    for (auto entry = run.journal().rbegin(); entry != run.journal().rend(); ++entry)
      if (entry->x == x && entry->y == 345) return entry->text == text && entry->colour == kWhite;
    return false;
  };
  EXPECT_TRUE(whiteAt(310, "88"));
  EXPECT_TRUE(whiteAt(423, "5"));
  EXPECT_TRUE(whiteAt(155, "7"));
  EXPECT_TRUE(whiteAt(232, "3"));
}

TEST_F(ToolsTest, ASelectionIsDraggedDownAndRightWithinTwoHundredAndFiftyPixels) {
  struct Case {
    int fromX, fromY, toX, toY;
    bool captured;
  };
  // From (100, 50), 250 pixels each way are still taken and 255 are not; a drag that goes up is
  // refused, whether it goes left or right.
  for (const Case& c : {Case{100, 100, 150, 150, true}, Case{200, 200, 150, 150, false}, Case{200, 100, 250, 50, false},
                        Case{100, 50, 350, 300, true}, Case{100, 50, 355, 305, false}, Case{103, 52, 108, 59, true}}) {
    EditorRun run(clickButton(kSelect) + pressAt("left", c.fromX, c.fromY) + moveTo(c.toX, c.toY) + release("left") +
                  moveTo(540, 100) + "key Esc\n");
    EXPECT_EQ(run.lastDrawn("Copiar")->colour, c.captured ? kBlue : kCyan) << c.fromX << "," << c.fromY;
    // The corner snaps to the grid lines: 103 / 5 * 5 is 100 and 52 / 5 * 5 is 50.
    const int cornerX = c.fromX / 5 * 5, cornerY = c.fromY / 5 * 5;
    EXPECT_EQ(run.pc().graphics.pixel(cornerX, cornerY) == kGreen, c.captured);
    // Until a selection is made the pointer cannot reach the buttons; afterwards it can.
    EXPECT_EQ(run.pc().mouse.x(), c.captured ? 540 : 460);
  }
  EditorRun leftByTheRightButton(clickButton(kSelect) + clickAt("right", 200, 200) + moveTo(540, 100) + "key Esc\n");
  EXPECT_EQ(leftByTheRightButton.pc().mouse.x(), 540);
}

// Two cells in the selection (65, 85) .. (75, 95): rows 50, 51 and columns 10, 11.
const std::string kTwoCellsSelected = clickButton(kDraw) + markCell(50, 10) + markCell(51, 11) + markCell(9, 36) +
                                      clickButton(kSelect) + pressAt("left", 66, 86) + moveTo(76, 96) + release("left");

TEST_F(ToolsTest, ACopyIsAddedWithInclusiveOrWherePlacedOrTakenAwayAgain) {
  // The copy's bottom right corner follows the pointer: at (200, 300) it covers rows 9, 10 and
  // columns 35, 36.
  const std::string floating = kTwoCellsSelected + clickButton(kCopy) + "wait 50\n" + moveTo(202, 302);
  EditorRun placed(floating + clickAt("left", 202, 302) + moveTo(540, 100) + "key Esc\n");
  // The copy brings (50, 10) to (9, 35) and (51, 11) to (10, 36). It is black at (9, 36), yet that
  // cell stays white, as an inclusive or requires.
  EXPECT_EQ(placed.canvas(), cellsOf({{50, 10}, {51, 11}, {9, 36}, {9, 35}, {10, 36}}));
  EXPECT_EQ(placed.pc().graphics.pixel(200, 300), kDarkGrey) << "grid lines restored";

  EditorRun abandoned(floating + clickAt("right", 202, 302) + moveTo(540, 100) + "key Esc\n");
  EXPECT_EQ(abandoned.canvas(), cellsOf({{50, 10}, {51, 11}, {9, 36}}));

  // About drops the selection, and with it the copy that was waiting to be placed.
  EditorRun afterAbout(kTwoCellsSelected + clickButton(kCopy) + clickButton(kAbout) + clickButton(kCopy) +
                       moveTo(202, 302) + clickAt("left", 202, 302) + moveTo(540, 100) + "key Esc\n");
  // The second Copy finds no selection, so the left click neither places nor paints anything.
  EXPECT_EQ(afterAbout.canvas(), cellsOf({{50, 10}, {51, 11}, {9, 36}}));
}

TEST_F(ToolsTest, CutBlackensWhatIsUnchangedSinceTheSelectionAndKeepsWhatChanged) {
  const std::string text = "type I\n" + clickButton(kCopyText) + "wait 50\n";
  EditorRun textOnly(text + "key Esc\n");
  const Canvas textCells = textOnly.canvas();
  // Makes sure that the letter reached the canvas; two blank canvases would pass the comparisons
  // below.
  ASSERT_GT(whiteCells(textCells), 5);

  // The green frame of the selection lies on the grid lines: the text's cells stay cells.
  EditorRun framed(clickButton(kSelect) + pressAt("left", 25, 260) + moveTo(45, 340) + release("left") + text +
                   "key Esc\n");
  EXPECT_EQ(framed.canvas(), textCells);

  // The selection spans columns 1 to 10 and rows 1 to 20, so (20, 9) and (1, 10) lie just inside
  // its edges. They were there when it was made and go black; the text came later and stays.
  EditorRun cut(clickButton(kDraw) + markCell(20, 9) + markCell(1, 10) + clickButton(kSelect) + pressAt("left", 20, 240) +
                moveTo(70, 340) + release("left") + text + clickButton(kCut) + "wait 50\n" + moveTo(540, 100) +
                "key Esc\n");
  EXPECT_EQ(cut.canvas(), textCells);
  EXPECT_EQ(cut.lastDrawn("Recortar")->colour, kCyan);
  EXPECT_EQ(cut.lastDrawn("Copiar")->colour, kBlue) << "a cut selection can still be copied";
}

}  // namespace
}  // namespace cascata::riscotom
