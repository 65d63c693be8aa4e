#pragma once

namespace cascata::riscotom {

struct Editor;

// Blinks the cursor and takes at most one key; true when that key ends the program (Esc, or
// the Quit button's pass).
bool textWindowStep(Editor& editor);
void clearTextWindow(Editor& editor);
// The window's white pixels become white cells, up to the lines the cursor has reached.
void copyTextToCanvas(Editor& editor);

void clickCopyText(Editor& editor);
void clickClearText(Editor& editor);

// The cursor box in a colour; blackening its inside erases the character under it.
void drawCursorBox(Editor& editor, int x, int y, int colour);
void blackenCursorBox(Editor& editor, int x, int y);

}  // namespace cascata::riscotom
