/*
 * Turns clicks on the drawing window's buttons, and the pointer's passes over it, into changes on
 * the canvas. The click functions press a button in, write its help and set flags in Editor; the
 * pass functions then do the chosen tool's work with a fresh reading of the mouse. The screen
 * itself holds the drawing: cells are painted on it and counted from it. Select captures a
 * rectangle into the shared Selection, and Copy and Cut do nothing until that selection is valid.
 */
#include "riscotom/tools.hpp"

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc.hpp"
#include "riscotom/canvas_window.hpp"
#include "riscotom/editor_screen.hpp"
#include "riscotom/editor_state.hpp"
#include "riscotom/mouse.hpp"
#include "riscotom/palette.hpp"

namespace cascata::riscotom {

namespace {

// Longest side of a selection in pixels; at five pixels a cell that is 50 cells.
constexpr int kLargestSelectionPx = 250;

// The status line's words, each ending just before the patch where its number goes: the line
// was laid out for a wider font, and drawn as one string its words would run under the numbers.
struct StatusWords {
  std::string_view text;
  int endX;
};
// Each number's patch begins two pixels past endX and the number itself five pixels past it: words
// ending at 150 go with the patch from 152 and the number at 155. Moving one means moving all
// three. The closing full stop has no number.
constexpr StatusWords kStatusWords[] = {
    {" A seta esta na linha", 150}, {" e coluna", 227}, {" .  Ja tem", 305}, {" pontos na linha", 418}, {" .", 450}};

struct Cell {
  int row, column;
};

machine::Cpu& cpuOf(Editor& editor) { return editor.pc.machine.cpu(); }

void normalRange(Editor& editor) {
  mouseLimitX(cpuOf(editor), 1, 619);
  mouseLimitY(cpuOf(editor), 1, 479);
}

// Whoever narrows the range has to call normalRange when the work ends, or the pointer stays shut
// in the canvas.
void canvasRange(Editor& editor) {
  mouseLimitX(cpuOf(editor), kCanvasLeftX, kCanvasRightX);
  mouseLimitY(cpuOf(editor), kCanvasTopY, kCanvasBottomY);
}

// Integer division drops the remainder: 123 becomes 120, and 125 stays 125.
int roundDownToGrid(int value) { return value / 5 * 5; }

// The cell whose inside holds the pixel; none on a grid line, the frame or outside the window.
std::optional<Cell> cellAt(int x, int y) {
  const bool insideX = x > kCanvasLeftX && x < kCanvasRightX && (x - kCanvasLeftX) % 5 != 0;
  const bool insideY = y > kCanvasTopY && y < kCanvasBottomY && (y - kCanvasTopY) % 5 != 0;
  if (!insideX || !insideY) return std::nullopt;
  // Rows count upwards from the bottom of the window and columns from the left: the pixel x = 123,
  // y = 301 is column 107 / 5 = 21 and row 43 / 5 = 8.
  return Cell{(344 - y) / 5, (x - 16) / 5};
}

// Paints every cell on the line from one cell to the other, both included.
void paintLine(gfx::Graphics& graphics, Cell from, Cell to, int colour) {
  // Bresenham's algorithm, with dy kept negative so that one error term serves every slope. From
  // row 1, column 1 to row 2, column 4, dx is 3, dy is -1 and the error starts at 2; the cells
  // painted are (1,1), (1,2), (2,3) and (2,4).
  const int dx = std::abs(to.column - from.column), dy = -std::abs(to.row - from.row);
  const int stepX = from.column < to.column ? 1 : -1, stepY = from.row < to.row ? 1 : -1;
  int error = dx + dy;
  for (Cell cell = from;;) {
    paintCell(graphics, cell.row, cell.column, colour);
    if (cell.row == to.row && cell.column == to.column) return;
    // Both tests must use the value from before either correction; when both hold, the step is
    // diagonal.
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      cell.column += stepX;
    }
    if (twice <= dx) {
      error += dx;
      cell.row += stepY;
    }
  }
}

void writeStatusLine(Editor& editor, int x, int y) {
  gfx::Graphics& graphics = editor.pc.graphics;
  // The cursor would otherwise be part of the picture from which the cells are counted.
  mouseShowCursor(cpuOf(editor), false);
  int fullestRow = 1, largestCount = 0;
  for (int row = 1; row <= kRows; ++row) {
    int count = 0;
    for (int column = 1; column <= kColumns; ++column) count += readCell(graphics, row, column);
    // The strict comparison gives a tie to the lowest row; on an empty canvas the result is row 1
    // with 0 points.
    if (count > largestCount) {
      largestCount = count;
      fullestRow = row;
    }
  }
  mouseShowCursor(cpuOf(editor), true);

  graphics.setTextStyle(gfx::FontId::Small, gfx::TextDirection::Horizontal, 4);
  graphics.setColour(kBlack);
  for (const StatusWords& words : kStatusWords)
    graphics.outTextAt(words.endX - graphics.textWidth(words.text), 345, words.text);
  // The patches wipe the numbers of the last pass, so each must be filled before its number is
  // written.
  graphics.setFillStyle(gfx::FillPattern::Solid, kLightGrey);
  graphics.bar(420, 345, 438, 356);
  graphics.bar(307, 345, 323, 356);
  graphics.setColour(kWhite);
  graphics.outTextAt(310, 345, std::to_string(largestCount));
  graphics.outTextAt(423, 345, std::to_string(fullestRow));
  // The fill is still light grey here: setColour changed the colour of the text, not that of the
  // bars.
  graphics.bar(152, 345, 168, 356);
  graphics.bar(229, 345, 245, 356);
  // The same formulas as in cellAt, but without its test, so a pointer on the frame gets a number
  // too.
  graphics.outTextAt(155, 345, std::to_string((344 - y) / 5));
  graphics.outTextAt(232, 345, std::to_string((x - 16) / 5));
  editor.pc.runtime.delayMs(20);
}

// Paints the cell under the pointer, joined to the cell of the stroke's last sample.
void paintStroke(Editor& editor, int x, int y, int colour) {
  std::optional<Cell> cell = cellAt(x, y);
  if (!cell) return;
  // The last sample may have been on a grid line or outside the cells; then there is nothing to
  // join and the cell is painted alone.
  std::optional<Cell> previous = cellAt(editor.draw.lastX, editor.draw.lastY);
  mouseShowCursor(cpuOf(editor), false);
  // A strokeColour of -1 equals neither paint colour, which is how the callers break a stroke.
  // Within a stroke the line fills the cells that a fast pointer jumped over between two passes.
  if (editor.draw.strokeColour == colour && previous)
    paintLine(editor.pc.graphics, *previous, *cell, colour);
  else
    paintCell(editor.pc.graphics, cell->row, cell->column, colour);
  mouseShowCursor(cpuOf(editor), true);
  editor.draw.repeat = true;
  editor.draw.strokeColour = colour;
}

// A press since the last pass starts a stroke at the cell where it was made, however soon it was
// let go: the mask read once a pass misses a click shorter than the pass, the driver's press
// count does not. Presses of both buttons are the mask 3, which does neither.
void paintPresses(Editor& editor) {
  const PressInfo left = mousePressInfo(cpuOf(editor), 0);
  const PressInfo right = mousePressInfo(cpuOf(editor), 1);
  // True when neither button was pressed as well as when both were.
  if ((left.presses > 0) == (right.presses > 0)) return;
  const PressInfo& press = left.presses > 0 ? left : right;
  int x = press.x, y = press.y;
  // Steps off a grid line into the cell to its left or above it, as drawToolPass does: x = 125
  // becomes 124.
  if (x % 5 == 0) --x;
  if (y % 5 == 0) --y;
  if (!cellAt(x, y)) return;
  // Keeps paintStroke from joining this press to wherever the pointer was before it.
  editor.draw.strokeColour = -1;
  paintStroke(editor, x, y, left.presses > 0 ? kWhite : kBlack);
  // The press becomes the last sample, so if the button is still down drawToolPass draws on from
  // here. Clearing lastButtons makes that pass see a change even when the pointer has not moved.
  editor.draw.lastX = x;
  editor.draw.lastY = y;
  editor.draw.lastButtons = 0;
}

void writeHelp(Editor& editor, std::initializer_list<HelpLine> lines) {
  // The span points into the braced list, which lives only until the end of the call.
  writeHelpLines(editor.pc.graphics, std::span(lines.begin(), lines.size()));
}

void writeDrawHelp(Editor& editor) {
  writeHelp(editor, {{24, 364, kLightGreen, " Mouse: botao esquerdo: marca o ponto."},
                     {24, 382, kLightGreen, "        botao direito : apaga o ponto."},
                     {24, 400, kLightGreen, " Evite muitos pontos na mesma linha horizontal ..."},
                     {25, 418, kLightMagenta, " Obs.: Tamanho do arquivo mmv : proporcional ao"},
                     {24, 434, kLightMagenta, " numero da maior linha usada."}});
}

}  // namespace

void clickDraw(Editor& editor) {
  drawButtonDown(editor.pc, kDraw);
  // Presses made before the tool was chosen (the right button that left a prompt) are not its.
  for (int button : {0, 1}) mousePressInfo(cpuOf(editor), button);
  // Painting would make the captured rectangle out of date, so the selection is given up.
  editor.selection.valid = editor.selection.pasteMode = editor.selection.cutAllowed = false;
  drawGrid(editor.pc.graphics);
  clearHelpArea(editor.pc.graphics);
  writeDrawHelp(editor);
}

void clickSelect(Editor& editor) {
  drawButtonDown(editor.pc, kSelect);
  editor.selection.valid = editor.selection.pasteMode = false;
  // The pointer stays confined to the canvas until selectToolPass ends the tool.
  canvasRange(editor);
  clearHelpArea(editor.pc.graphics);
  writeHelp(editor, {{24, 364, kLightGreen, " Mouse: press. dir. e arraste para baixo/direita."},
                     {24, 386, kLightGreen, " (clik esq. para sair sem selecionar.)"}});
}

void clickCopy(Editor& editor) {
  Selection& selection = editor.selection;
  if (!selection.valid) return;
  drawButtonDown(editor.pc, kCopy);
  // Placing the copy can change the pixels under the selection, and Cut relies on them still
  // matching the capture.
  selection.cutAllowed = false;
  writeHelp(editor, {{24, 364, kLightGreen, " Mouse: arraste para o lugar desejado."},
                     {24, 386, kLightGreen, " Clik dir. para colar."},
                     {24, 404, kLightGreen, " Clik esq. para sair sem colar."}});
  selection.pasteMode = true;
  // The first place is the bottom right corner of the canvas. What lies there is saved now because
  // placeCopyPass begins by putting underCopy back at the last place.
  selection.lastPlaceX = kCanvasRightX - selection.widthPx;
  selection.lastPlaceY = kCanvasBottomY - selection.heightPx;
  editor.pc.graphics.captureImage(selection.lastPlaceX, selection.lastPlaceY, kCanvasRightX, kCanvasBottomY,
                                  selection.underCopy);
  // The pointer holds the copy by its bottom right corner, so it starts at that corner.
  mouseMoveTo(cpuOf(editor), kCanvasRightX, kCanvasBottomY);
}

void clickCut(Editor& editor) {
  Selection& selection = editor.selection;
  if (!selection.valid || !selection.cutAllowed) return;
  drawButtonDown(editor.pc, kCut);
  writeHelp(editor, {{24, 364, kLightGreen, " A area recortada ainda pode ser copiada ..."}});
  // What has not changed since the capture turns black; what has, stays lit.
  editor.pc.graphics.drawImage(selection.cornerX, selection.cornerY, selection.captured, gfx::PutMode::Xor);
  // A second exclusive-or would bring the cells back. The selection stays valid, so the area can
  // still be copied.
  selection.cutAllowed = false;
  // The capture was taken with grid and frame on it, so the exclusive-or wiped those lines as
  // well.
  drawGrid(editor.pc.graphics);
  drawButtonUp(editor.pc, kCut);
  writeButtonLabel(editor.pc.graphics, kCut, kBlue);
}

void clickClearAll(Editor& editor) {
  drawButtonDown(editor.pc, kClearAll);
  writeHelp(editor, {{24, 364, kYellow, " Apaga toda a janela de desenho acima... "}});
  // A copy placed later would bring back a background that is no longer there.
  editor.selection.pasteMode = editor.selection.cutAllowed = false;
  clearCanvas(editor.pc.graphics);
  // Keeps the button visibly down for a moment, as the clearing is already over.
  editor.pc.runtime.delayMs(200);
  drawButtonUp(editor.pc, kClearAll);
}

void drawToolPass(Editor& editor) {
  // The help is written only when something else was showing, not on each pass.
  if (editor.helpState != kDrawHelpShown) {
    clearHelpArea(editor.pc.graphics);
    writeDrawHelp(editor);
    editor.helpState = kDrawHelpShown;
  }
  // Must come before the mouse is read below: it sets the start from which a held button continues
  // the stroke.
  paintPresses(editor);
  MouseState state = mouseState(cpuOf(editor));
  editor.selection.valid = editor.selection.cutAllowed = false;
  int x = state.x, y = state.y;
  if (x % 5 == 0) --x;
  if (y % 5 == 0) --y;

  DrawTrace& draw = editor.draw;
  // A pointer at rest with the same buttons paints nothing new; repeat is set only by paintStroke
  // once it has painted.
  const bool unchanged = draw.repeat && x == draw.lastX && y == draw.lastY && state.buttons == draw.lastButtons;
  if (!unchanged) {
    draw.repeat = false;
    bool painted = false;
    if (state.buttons == kLeftAlone) {
      paintStroke(editor, x, y, kWhite);
      painted = true;
    }
    // The buttons are read again, so a change since the first reading can paint in both colours in
    // one pass; the second colour then starts its own stroke.
    if (mouseButtons(cpuOf(editor)) == kRightAlone) {
      paintStroke(editor, x, y, kBlack);
      painted = true;
    }
    // With neither button down alone the stroke is over, and the next one will not be joined to
    // it.
    if (!painted) draw.strokeColour = -1;
  }
  // Stored only after painting, because paintStroke takes the old values as the start of its line.
  draw.lastX = x;
  draw.lastY = y;
  draw.lastButtons = state.buttons;
  writeStatusLine(editor, x, y);
}

void drawToolAway(Editor& editor) {
  // A stroke that leaves the window is broken, so coming back elsewhere draws no line across the
  // canvas.
  editor.draw.strokeColour = -1;
  editor.pc.graphics.setFillStyle(gfx::FillPattern::Solid, kLightGrey);
  editor.pc.graphics.bar(25, 345, 470, 356);
}

void selectToolPass(Editor& editor) {
  Selection& selection = editor.selection;
  canvasRange(editor);
  // Runs for as long as the button is held, taking a new capture whenever the rectangle is usable.
  for (PressInfo press = mousePressInfo(cpuOf(editor), 0); press.leftAloneHeld;
       press = mousePressInfo(cpuOf(editor), 0)) {
    // A press at (123, 208) with the pointer now at (171, 262) gives the corners (120, 205) and
    // (170, 260), a selection 50 pixels wide and 55 high.
    const int ax = roundDownToGrid(press.x), ay = roundDownToGrid(press.y);
    MouseState state = mouseState(cpuOf(editor));
    const int bx = roundDownToGrid(state.x), by = roundDownToGrid(state.y);
    // The drag must go down and to the right by at least one cell. Outside the limits the last
    // good capture stays as it was.
    if (bx <= ax || by <= ay || bx - ax > kLargestSelectionPx || by - ay > kLargestSelectionPx) continue;
    mouseShowCursor(cpuOf(editor), false);
    // Redrawing the grid removes the green frame of the previous turn, whose sides lie on grid
    // lines.
    drawGrid(editor.pc.graphics);
    editor.pc.graphics.setColour(kGreen);
    editor.pc.graphics.rectangle(ax, ay, bx, by);
    editor.pc.graphics.captureImage(ax, ay, bx, by, selection.captured);
    selection.cornerX = ax;
    selection.cornerY = ay;
    selection.widthPx = bx - ax;
    selection.heightPx = by - ay;
    mouseShowCursor(cpuOf(editor), true);
    editor.pc.runtime.delayMs(100);
    selection.valid = selection.cutAllowed = true;
  }
  // Without a capture or the other button the tool stays active and the next pass tries again.
  if (selection.valid || mouseButtons(cpuOf(editor)) == kRightAlone) {
    drawButtonUp(editor.pc, kSelect);
    editor.activeTool = kNoTool;
    normalRange(editor);
  }
}

void placeCopyPass(Editor& editor) {
  Selection& selection = editor.selection;
  gfx::Graphics& graphics = editor.pc.graphics;
  // The pointer is the copy's bottom right corner, so the least x and y leave room for the whole
  // copy to its left and above.
  mouseLimitX(cpuOf(editor), selection.widthPx + kCanvasLeftX, kCanvasRightX);
  mouseLimitY(cpuOf(editor), selection.heightPx + kCanvasTopY, kCanvasBottomY);
  mouseState(cpuOf(editor));
  mouseShowCursor(cpuOf(editor), false);
  editor.pc.runtime.delayMs(40);
  MouseState state = mouseState(cpuOf(editor));
  const int x = roundDownToGrid(state.x), y = roundDownToGrid(state.y);
  if (x > selection.widthPx + kCanvasLeftX && y > selection.heightPx + kCanvasTopY) {
    // The order matters: the old background goes back first, then the new one is saved, then the
    // copy is drawn. Saving earlier would take the old copy into the background wherever the two
    // places overlap.
    graphics.drawImage(selection.lastPlaceX, selection.lastPlaceY, selection.underCopy, gfx::PutMode::Copy);
    selection.lastPlaceX = x - selection.widthPx;
    selection.lastPlaceY = y - selection.heightPx;
    graphics.captureImage(selection.lastPlaceX, selection.lastPlaceY, x, y, selection.underCopy);
    // Inclusive-or: the copy's white cells join the drawing, nothing of it is erased.
    graphics.drawImage(selection.lastPlaceX, selection.lastPlaceY, selection.captured, gfx::PutMode::Or);
    const int buttons = mouseButtons(cpuOf(editor));
    if (buttons == kLeftAlone) {
      // The copy is already on the screen, so keeping it needs no more than ending the mode and
      // mending the grid.
      selection.pasteMode = selection.cutAllowed = false;
      drawButtonUp(editor.pc, kCopy);
      drawGrid(graphics);
    } else if (buttons == kRightAlone) {
      selection.pasteMode = false;
      drawButtonUp(editor.pc, kCopy);
      // The saved background takes the copy off again.
      graphics.drawImage(selection.lastPlaceX, selection.lastPlaceY, selection.underCopy, gfx::PutMode::Copy);
      drawGrid(graphics);
    }
  }
  mouseShowCursor(cpuOf(editor), true);
  normalRange(editor);
}

void writeCopyAndCutLabels(Editor& editor) {
  const Selection& selection = editor.selection;
  // Cyan marks a button that cannot be used, blue one that can, and yellow a Copy in progress.
  int copyColour = kCyan;
  if (selection.valid) copyColour = editor.activeTool == kCopy ? kYellow : kBlue;
  writeButtonLabel(editor.pc.graphics, kCopy, copyColour);
  // Both flags count, since clickSelect clears valid but leaves cutAllowed alone.
  writeButtonLabel(editor.pc.graphics, kCut, selection.valid && selection.cutAllowed ? kBlue : kCyan);
}

}  // namespace cascata::riscotom
