#pragma once

namespace cascata::riscotom {

struct Editor;

// Button actions of the drawing window.
void clickDraw(Editor& editor);
void clickSelect(Editor& editor);
void clickCopy(Editor& editor);
void clickCut(Editor& editor);
void clickClearAll(Editor& editor);

// The active tool's work for one pass with the pointer on the drawing window.
void drawToolPass(Editor& editor);
void selectToolPass(Editor& editor);
void placeCopyPass(Editor& editor);
// The Draw tool with the pointer elsewhere: the status line goes.
void drawToolAway(Editor& editor);

// The labels of Copy and Cut in the colours that say whether they can be used.
void writeCopyAndCutLabels(Editor& editor);

}  // namespace cascata::riscotom
