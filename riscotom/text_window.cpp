/*
 * Runs a small typing window whose white pixels can be copied to the canvas, one pixel to one
 * cell. Each call of textWindowStep flips the cursor's colour and hands at most one key to the
 * editing functions, which move the cursor kept in the Editor. Lines stand at y = 420, 401 and
 * 382, a new one above the last, with ten places of 9 pixels, each 1 pixel higher than the one
 * before. So cursor.y = cursor.lineY - (cursor.x - 360) / 9 has to hold after every move.
 */
#include "riscotom/text_window.hpp"

#include <algorithm>
#include <string>

#include "platform/pc.hpp"
#include "riscotom/canvas_window.hpp"
#include "riscotom/editor_screen.hpp"
#include "riscotom/editor_state.hpp"
#include "riscotom/palette.hpp"
#include "platform/console/keyboard.hpp"

namespace cascata::riscotom {

namespace {

using namespace con::keys;

constexpr int kHomeX = 360, kLastX = 441, kPitch = 9, kLineStep = 19;
constexpr int kBottomLineY = 420, kTopLineY = 382;

void eraseCursor(Editor& editor) { drawCursorBox(editor, editor.cursor.x, editor.cursor.y, kBlack); }

void extendedKey(Editor& editor, std::uint8_t scan) {
  TextCursor& cursor = editor.cursor;
  switch (scan) {
    case kDelete: clearTextWindow(editor); return;
    case kUp:
      if (cursor.lineY <= kTopLineY) return;
      eraseCursor(editor);
      cursor.y -= kLineStep;
      cursor.lineY -= kLineStep;
      return;
    case kRight:
      if (cursor.x >= kLastX) return;
      eraseCursor(editor);
      cursor.x += kPitch;
      cursor.y -= 1;
      return;
    case kLeft:
      if (cursor.x <= kHomeX) return;
      eraseCursor(editor);
      cursor.x -= kPitch;
      cursor.y += 1;
      return;
    case kDown:
      if (cursor.lineY >= kBottomLineY) return;
      eraseCursor(editor);
      cursor.y += kLineStep;
      cursor.lineY += kLineStep;
      return;
    default: return;
  }
}

void backspace(Editor& editor) {
  TextCursor& cursor = editor.cursor;
  eraseCursor(editor);
  // Only the first place of the bottom line has y = 420; nothing lies before it, so the cursor
  // stays there.
  if (cursor.y < kBottomLineY) {
    if (cursor.x > kHomeX) {
      cursor.x -= kPitch;
      cursor.y += 1;
    } else {
      // Goes from the start of a line to the last place of the line below: x becomes 360 + 81 =
      // 441, and y goes from 401 to 411, which is 420 - 9.
      cursor.x += 9 * kPitch;
      cursor.y += 10;
      cursor.lineY += kLineStep;
    }
  }
  blackenCursorBox(editor, cursor.x, cursor.y);
}

void typeCharacter(Editor& editor, std::uint8_t key) {
  TextCursor& cursor = editor.cursor;
  gfx::Graphics& graphics = editor.pc.graphics;
  blackenCursorBox(editor, cursor.x, cursor.y);
  eraseCursor(editor);
  graphics.setTextStyle(gfx::FontId::Small, gfx::TextDirection::Horizontal, 6);
  graphics.setColour(kWhite);
  graphics.outTextAt(cursor.x + 1, cursor.y - 3, std::string(1, static_cast<char>(key)));
  cursor.x += kPitch;
  cursor.y -= 1;
  // Ten characters fit: the tenth stands at x = 441, after which the cursor is at 450 and has to
  // wrap or step back.
  if (cursor.x <= kLastX) return;
  if (cursor.lineY == kTopLineY) {
    // The top line is full: further characters replace its last one.
    cursor.x -= kPitch;
    cursor.y += 1;
  } else {
    eraseCursor(editor);
    cursor.lineY -= kLineStep;
    cursor.x = kHomeX;
    cursor.y = cursor.lineY;
  }
}

}  // namespace

void drawCursorBox(Editor& editor, int x, int y, int colour) {
  editor.pc.graphics.setColour(colour);
  editor.pc.graphics.rectangle(x, y, x + 9, y + 16);
}

void blackenCursorBox(Editor& editor, int x, int y) {
  // The green outline is the border that stops the fill; without it the black would run on into
  // the rest of the window.
  drawCursorBox(editor, x, y, kGreen);
  editor.pc.graphics.setFillStyle(gfx::FillPattern::Solid, kBlack);
  editor.pc.graphics.floodFill(x + 1, y + 1, kGreen);
}

bool textWindowStep(Editor& editor) {
  drawCursorBox(editor, editor.cursor.x, editor.cursor.y, editor.cursorGreen ? kGreen : kBlack);
  editor.cursorGreen = !editor.cursorGreen;
  std::uint8_t key = kEsc;
  // With Quit active no key is read: Esc is taken as pressed, so the pass ends the program without
  // waiting.
  if (editor.activeTool != kQuit) {
    if (!editor.pc.console.keyPressed()) return false;
    key = editor.pc.console.readKey();
  }
  // A zero announces a special key, whose scan code is the next value to read.
  if (key == 0)
    extendedKey(editor, editor.pc.console.readKey());
  else if (key == kEnter) {
    if (editor.cursor.lineY > kTopLineY) {
      eraseCursor(editor);
      editor.cursor.lineY -= kLineStep;
      editor.cursor.x = kHomeX;
      editor.cursor.y = editor.cursor.lineY;
    }
  } else if (key == kBackspace)
    backspace(editor);
  else
    typeCharacter(editor, key);
  return key == kEsc;
}

void clearTextWindow(Editor& editor) {
  editor.pc.graphics.setFillStyle(gfx::FillPattern::Solid, kBlack);
  editor.pc.graphics.floodFill(351, 361, kDarkGrey);
  editor.cursor = TextCursor{};
}

void copyTextToCanvas(Editor& editor) {
  // The lines the cursor has reached; at the start of a line only the lines below it.
  int height = 436 - editor.cursor.y;
  // Only the start of the middle or top line gives 436 - 401 = 35 or 436 - 382 = 54. They become
  // 25 and 44, the heights at the last place of the line below.
  if (height == 35) height = 25;
  if (height == 54) height = 44;
  gfx::Graphics& graphics = editor.pc.graphics;
  // The last place of the top line gives a height of 63, so the rows are capped at kRows. Pixels
  // that are not white leave their cells as they were, so the text is added to the drawing.
  for (int row = 1; row <= std::min(height + 1, kRows); ++row)
    for (int column = 1; column <= kColumns; ++column)
      if (graphics.pixel(360 + column, 436 - row) == kWhite) paintCell(graphics, row, column, kWhite);
}

void clickCopyText(Editor& editor) {
  drawButtonDown(editor.pc, kCopyText);
  const HelpLine lines[] = {{24, 364, kLightGreen, " Permite copiar o texto criado na janela ao lado"},
                            {24, 382, kLightGreen, " para a janela de desenho acima."}};
  writeHelpLines(editor.pc.graphics, lines);
  copyTextToCanvas(editor);
  // Keeps the button down long enough to be seen.
  editor.pc.runtime.delayMs(200);
  drawButtonUp(editor.pc, kCopyText);
}

void clickClearText(Editor& editor) {
  drawButtonDown(editor.pc, kClearText);
  const HelpLine lines[] = {{24, 364, kYellow, " Apaga a janela de texto ao lado..."}};
  writeHelpLines(editor.pc.graphics, lines);
  clearTextWindow(editor);
  editor.pc.runtime.delayMs(200);
  drawButtonUp(editor.pc, kClearText);
}

}  // namespace cascata::riscotom
