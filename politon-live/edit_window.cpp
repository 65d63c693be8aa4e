/*
 * Turns key bytes into cursor moves and drawing in the edit window. The keys and the blinking
 * share one EditCursor, whose CursorX, CursorY and LineY must change together to keep the slope of
 * the lines. A move first erases the outline at the old place, as nothing remembers it afterwards.
 * RowsToSend then derives from CursorY how much of the window a transmission covers.
 */
#include "politon-live/edit_window.hpp"

#include <string>

#include "politon-live/live_screen.hpp"
#include "platform/console/keyboard.hpp"

namespace cascata::live {

namespace {

using namespace con::keys;
constexpr int kCursorColour = 2;
constexpr int kLineStep = 19;
constexpr int kPitch = 9;
}  // namespace

// The outline is as wide as the pitch, so its right side lies on the left side of the next
// position.
void EditWindow::drawCursor(int colour) {
  graphics_.setColour(colour);
  graphics_.rectangle(cursor.CursorX, cursor.CursorY, cursor.CursorX + 9, cursor.CursorY + 16);
}

void EditWindow::eraseCursor() { drawCursor(0); }

void EditWindow::blinkCursor() {
  drawCursor(cursor.CursorBlink == 1 ? kCursorColour : 0);
  cursor.CursorBlink = cursor.CursorBlink == 1 ? 0 : 1;
}

// The fill starts one pixel inside the outline and stops at kCursorColour, so the outline must
// have been drawn in that colour just before; otherwise the fill would spread beyond the cell.
void EditWindow::clearCursorCell() {
  graphics_.setFillStyle(gfx::FillPattern::Solid, 0);
  graphics_.floodFill(cursor.CursorX + 1, cursor.CursorY + 1, kCursorColour);
}

void EditWindow::handleKey(std::uint8_t key) {
  EditCursor& c = cursor;
  if (key == kEnter) {
    if (c.LineY > kLine3Y) {
      eraseCursor();
      c.CursorX = kFirstX;
      c.LineY = static_cast<std::int16_t>(c.LineY - kLineStep);
      c.CursorY = c.LineY;
    }
  } else if (key == kBackspace) {
    eraseCursor();
    if (c.CursorY < kLine1Y) {
      if (c.CursorX > kFirstX) {
        c.CursorX = static_cast<std::int16_t>(c.CursorX - kPitch);
        c.CursorY = static_cast<std::int16_t>(c.CursorY + 1);
      } else {
        // From the start of line 2 or 3 to the last position of the line below.
        c.CursorX = static_cast<std::int16_t>(c.CursorX + 81);
        c.CursorY = static_cast<std::int16_t>(c.CursorY + 10);
        c.LineY = static_cast<std::int16_t>(c.LineY + kLineStep);
      }
    }
    drawCursor(kCursorColour);
    clearCursorCell();
  } else {
    typeCharacter(key);
  }
}

void EditWindow::typeCharacter(std::uint8_t key) {
  EditCursor& c = cursor;
  if (c.FirstChar) {
    // The whole window, labels and all.
    graphics_.setFillStyle(gfx::FillPattern::Solid, 0);
    graphics_.floodFill(c.CursorX + 1, c.CursorY + 1, kFrameColour);
    c.FirstChar = false;
  }
  // Outline, fill, then outline in colour 0 leave an empty cell, so a new character replaces an
  // old one instead of being drawn over it.
  drawCursor(kCursorColour);
  clearCursorCell();
  eraseCursor();
  graphics_.setColour(15);
  graphics_.setTextStyle(gfx::FontId::Small, gfx::TextDirection::Horizontal, 6);
  graphics_.outTextAt(c.CursorX + 1, c.CursorY - 3, std::string(1, static_cast<char>(key)));
  c.CursorX = static_cast<std::int16_t>(c.CursorX + kPitch);
  c.CursorY = static_cast<std::int16_t>(c.CursorY - 1);
  // The tenth character leaves CursorX at 478 + 9 = 487, past the last position.
  if (c.CursorX > kLastX) {
    if (c.LineY > kLine3Y) {
      eraseCursor();
      c.CursorX = kFirstX;
      c.LineY = static_cast<std::int16_t>(c.LineY - kLineStep);
      c.CursorY = c.LineY;
    } else {
      // Line 3 is full: further characters overwrite its tenth position.
      c.CursorX = static_cast<std::int16_t>(c.CursorX - kPitch);
      c.CursorY = static_cast<std::int16_t>(c.CursorY + 1);
    }
  }
}

void EditWindow::handleExtendedKey(std::uint8_t scanCode) {
  EditCursor& c = cursor;
  switch (scanCode) {
    case kDelete:
      graphics_.setFillStyle(gfx::FillPattern::Solid, 0);
      // This fill stops only at the frame colour, so text and cursor outline vanish together and
      // no eraseCursor is needed before the move.
      graphics_.floodFill(388, 158, kFrameColour);
      c.CursorX = kFirstX;
      c.CursorY = kLine1Y;
      c.LineY = kLine1Y;
      break;
    case kUp:
      if (c.LineY > kLine3Y) {
        eraseCursor();
        c.CursorY = static_cast<std::int16_t>(c.CursorY - kLineStep);
        c.LineY = static_cast<std::int16_t>(c.LineY - kLineStep);
      }
      break;
    case kRight:
      // Unlike typing, the arrow stops at the tenth position and does not go on to the next line.
      if (c.CursorX < kLastX) {
        eraseCursor();
        c.CursorX = static_cast<std::int16_t>(c.CursorX + kPitch);
        c.CursorY = static_cast<std::int16_t>(c.CursorY - 1);
      }
      break;
    case kLeft:
      if (c.CursorX > kFirstX) {
        eraseCursor();
        c.CursorX = static_cast<std::int16_t>(c.CursorX - kPitch);
        c.CursorY = static_cast<std::int16_t>(c.CursorY + 1);
      }
      break;
    case kDown:
      if (c.LineY < kLine1Y) {
        eraseCursor();
        c.CursorY = static_cast<std::int16_t>(c.CursorY + kLineStep);
        c.LineY = static_cast<std::int16_t>(c.LineY + kLineStep);
      }
      break;
    default: break;
  }
}

std::int32_t RowsToSend(std::int16_t cursorY) {
  std::int32_t rows = 222 - cursorY;
  // The start of line 2 or 3 sends the lines below it only.
  if (rows == 35) rows = 25;
  if (rows == 54) rows = 44;
  return rows;
}

}  // namespace cascata::live
