/*
 * Runs the editor as one polling loop between a start-up and a farewell. Each pass of mainLoop
 * reads the mouse once, finds the screen area under it, and hands on to a button, to the active
 * tool on the drawing, and to the text window, whose step decides when to leave. The parts share
 * the Editor: clickButton stores the active tool there, and pointerOnCanvas reads it on later
 * passes. startUp has to come before the loop because it sizes the selection buffers and builds
 * the tone tables.
 */
#include "riscotom/riscotom_program.hpp"

#include "platform/graphics_start.hpp"
#include "platform/pc.hpp"
#include "riscotom/canvas_window.hpp"
#include "riscotom/editor_screen.hpp"
#include "riscotom/editor_state.hpp"
#include "riscotom/file_commands.hpp"
#include "riscotom/mouse.hpp"
#include "riscotom/palette.hpp"
#include "riscotom/text_window.hpp"
#include "riscotom/tools.hpp"

namespace cascata::riscotom {

namespace {

// Room for a capture of 251 x 251 pixels, the largest selection with its frame.
constexpr int kLargestImagePx = 251;

void drawAllButtonsUp(Editor& editor) {
  for (int button = 1; button <= kButtonCount; ++button) drawButtonUp(editor.pc, button);
}

void startUp(Editor& editor) {
  Pc& pc = editor.pc;
  // The corners are inclusive: 0 to 250 makes 251 pixels a side.
  const std::size_t imageBytes = gfx::Graphics::imageSize(0, 0, kLargestImagePx - 1, kLargestImagePx - 1);
  editor.selection.captured.resize(imageBytes);
  editor.selection.underCopy.resize(imageBytes);
  drawFrames(pc.graphics);
  drawAllButtonsUp(editor);
  drawGrid(pc.graphics);
  editor.tables = buildToneTables(pc.runtime);
  mouseSoftReset(pc.machine.cpu());
  int buttonCount = 0;
  mouseReset(pc.machine.cpu(), buttonCount);
  // The reset leaves the pointer hidden, so it is shown only afterwards.
  mouseShowCursor(pc.machine.cpu(), true);
  editor.cursor = TextCursor{};
  clearHelpArea(pc.graphics);
  const std::vector<HelpLine> about = aboutText(true);
  writeHelpLines(pc.graphics, about);
  drawTitle(pc.graphics);
  editor.folder = pc.runtime.currentDirectory();
}

void clickAbout(Editor& editor) {
  drawButtonDown(editor.pc, kAbout);
  // A copy placed after this would bring back a background from before it.
  editor.selection.valid = editor.selection.cutAllowed = editor.selection.pasteMode = false;
  clearHelpArea(editor.pc.graphics);
  const std::vector<HelpLine> about = aboutText(false);
  writeHelpLines(editor.pc.graphics, about);
}

void clickHelp(Editor& editor) {
  drawButtonDown(editor.pc, kHelp);
  clearHelpArea(editor.pc.graphics);
  const std::vector<HelpLine> help = helpText();
  writeHelpLines(editor.pc.graphics, help);
  editor.pc.runtime.delayMs(200);
  drawButtonUp(editor.pc, kHelp);
}

void runAction(Editor& editor, int button) {
  switch (button) {
    case kAbout: clickAbout(editor); return;
    case kDraw: clickDraw(editor); return;
    case kSelect: clickSelect(editor); return;
    case kCopy: clickCopy(editor); return;
    case kCut: clickCut(editor); return;
    case kClearAll: clickClearAll(editor); return;
    case kHelp: clickHelp(editor); return;
    case kGenerate: clickGenerate(editor); return;
    case kLoad: clickLoad(editor); return;
    case kCopyText: clickCopyText(editor); return;
    case kClearText: clickClearText(editor); return;
    // Quit is only drawn pressed here; the loop has one exit, a true answer from textWindowStep.
    case kQuit: drawButtonDown(editor.pc, kQuit); return;
    default: return;
  }
}

void clickButton(Editor& editor, int button) {
  machine::Cpu& cpu = editor.pc.machine.cpu();
  mouseLimitX(cpu, 1, 619);
  mouseLimitY(cpu, 1, 479);
  // Stored for every button, not just the tools: after Help, for example, pointerOnCanvas matches
  // none of its cases and the drawing ignores the pointer.
  editor.activeTool = button;
  drawFrames(editor.pc.graphics);
  drawAllButtonsUp(editor);
  writeButtonLabel(editor.pc.graphics, kCopy, kLightGrey);
  writeButtonLabel(editor.pc.graphics, kCut, kLightGrey);
  if (button > kSelect) clearHelpArea(editor.pc.graphics);
  runAction(editor, button);
  editor.pc.graphics.setTextStyle(gfx::FontId::Triplex, gfx::TextDirection::Horizontal, 1);
  // Waits until no button is held, so that one press gives one click; returning earlier, the main
  // loop would see the same press again and repeat the action.
  while (mouseButtons(cpu) != 0) {
  }
}

// A button works for a left press that began on it, so a stroke or a drag that runs onto a
// button from the drawing does not set it off.
bool pressBeganOn(Editor& editor, int button) {
  const PressInfo press = mousePressInfo(editor.pc.machine.cpu(), 0);
  // Works because a button's number is also its place in kScreenAreas.
  return hitTest(kScreenAreas, press.x, press.y) == button;
}

// The mask is the one read with the position: a short click is seen where it happened.
void pointerOnButton(Editor& editor, int button, int buttons) {
  // helpState keeps the last button hovered, even after the pointer leaves, so coming back to the
  // same button does not overwrite a text its click has drawn.
  if (editor.helpState != button) {
    clearHelpArea(editor.pc.graphics);
    const std::vector<HelpLine> help = hoverHelp(button, fitFolder(" em ", editor.folder));
    writeHelpLines(editor.pc.graphics, help);
    editor.helpState = button;
  }
  if (buttons == kLeftAlone && pressBeganOn(editor, button)) clickButton(editor, button);
}

void pointerOnCanvas(Editor& editor) {
  if (editor.activeTool == kDraw)
    drawToolPass(editor);
  else if (editor.activeTool == kSelect)
    selectToolPass(editor);
  else if (editor.activeTool == kCopy && editor.selection.pasteMode && editor.selection.valid)
    placeCopyPass(editor);
}

void mainLoop(Editor& editor) {
  for (;;) {
    const MouseState pointer = mouseState(editor.pc.machine.cpu());
    const int area = hitTest(kScreenAreas, pointer.x, pointer.y);
    editor.pc.graphics.setTextStyle(gfx::FontId::Triplex, gfx::TextDirection::Horizontal, 1);
    if (area >= 1 && area <= kButtonCount) pointerOnButton(editor, area, pointer.buttons);
    // A click has written both labels in light grey, so they are written again in the same pass.
    writeCopyAndCutLabels(editor);
    // area was found before a click was handled, while activeTool is read after it and may be new.
    if (area == kDrawingArea)
      pointerOnCanvas(editor);
    else if (editor.activeTool == kDraw)
      drawToolAway(editor);
    if (textWindowStep(editor)) return;
  }
}

void end(Editor& editor) {
  Pc& pc = editor.pc;
  clearHelpArea(pc.graphics);
  pc.graphics.setTextStyle(gfx::FontId::Small, gfx::TextDirection::Horizontal, 8);
  pc.graphics.setColour(kWhite);
  pc.graphics.outTextAt(60, 390, "Au revoir ! ...");
  // Time to read the farewell before the graphics screen is closed.
  pc.runtime.delayMs(1500);
  pc.graphics.close();
  pc.console.normalAttribute();
  pc.console.writeLine();
}

}  // namespace

Editor::Editor(Pc& pcOfRun) : pc(pcOfRun) {}

void runRiscotom(Pc& pc) {
  startGraphics(pc);
  Editor editor(pc);
  startUp(editor);
  mainLoop(editor);
  end(editor);
}

}  // namespace cascata::riscotom
