/*
 * Reads a short typed text in a framed field on the graphics screen, blocking until Enter or Esc.
 * One loop flickers the cursor cell until a key is waiting, then acts on that key. The cursor
 * position and the text move together: cellX is always x plus 9 pixels for each character held.
 */
#include "fotosom/entry_field.hpp"

#include "platform/pc.hpp"

namespace cascata::fotosom {

namespace {
constexpr std::size_t kFieldChars = 8;
// One less than the width of a cell outline, so neighbouring cells share an edge. With 8
// characters the cursor ends at x + 81, still inside the frame.
constexpr int kCellPitch = 9;

void drawCell(gfx::Graphics& graphics, int cellX, int y, int colour) {
  graphics.setColour(colour);
  graphics.rectangle(cellX, y, cellX + 9, y + 16);
}

void clearCellInside(gfx::Graphics& graphics, int cellX, int y) {
  graphics.setFillStyle(gfx::FillPattern::Solid, 0);
  graphics.bar(cellX + 1, y + 1, cellX + 8, y + 15);
}
}  // namespace

void waitForKey(Pc& pc) {
  if (pc.console.readKey() == 0) pc.console.readKey();
}

std::string readField(Pc& pc, int x, int y) {
  gfx::Graphics& graphics = pc.graphics;
  graphics.setColour(11);
  graphics.rectangle(x - 4, y - 4, x + 84, y + 20);
  graphics.setFillStyle(gfx::FillPattern::Solid, 0);
  graphics.bar(x - 3, y - 3, x + 83, y + 19);
  int cellX = x;
  drawCell(graphics, cellX, y, 2);
  graphics.setTextStyle(gfx::FontId::Small, gfx::TextDirection::Horizontal, 6);
  std::string text;
  for (;;) {
    // At least one flicker of 20 ms comes before each key is taken, and the delays keep the wait
    // from spinning.
    do {
      pc.console.delayMs(10);
      drawCell(graphics, cellX, y, 0);
      pc.console.delayMs(10);
      drawCell(graphics, cellX, y, 9);
    } while (!pc.console.keyPressed());
    const std::uint8_t key = pc.console.readKey();
    if (key == con::keys::kEsc) return kEscapeText;
    // Enter on an empty field gives an empty string, which the caller has to expect.
    if (key == con::keys::kEnter) return text;
    if (key == 0) {
      // Arrows and function keys mean nothing here; neither byte belongs in a name or number.
      pc.console.readKey();
      continue;
    }
    if (key == con::keys::kBackspace) {
      drawCell(graphics, cellX, y, 0);
      if (!text.empty()) {
        cellX -= kCellPitch;
        text.pop_back();
        drawCell(graphics, cellX, y, 2);
        clearCellInside(graphics, cellX, y);
      }
      continue;
    }
    // Tested after Enter, Esc and Backspace, so those still work when the field is full.
    if (key == con::keys::kSpace || text.size() == kFieldChars) continue;
    drawCell(graphics, cellX, y, 2);
    clearCellInside(graphics, cellX, y);
    drawCell(graphics, cellX, y, 0);
    text.push_back(static_cast<char>(key));
    graphics.setColour(15);
    graphics.outTextAt(cellX + 1, y - 3, std::string(1, static_cast<char>(key)));
    cellX += kCellPitch;
  }
}

}  // namespace cascata::fotosom
