#pragma once
#include <cstdint>

#include "platform/graphics/graphics.hpp"

namespace cascata::live {

inline constexpr int kLine1Y = 206, kLine2Y = 187, kLine3Y = 168;
inline constexpr int kFirstX = 397, kLastX = 478;

// The cursor of the edit window. Each line has ten positions 9 pixels apart, each one pixel
// higher than the one before it, so written lines rise to the right:
// CursorY = LineY - (CursorX - 397) / 9 after every key.
struct EditCursor {
  std::int16_t CursorX = kFirstX;
  std::int16_t CursorY = kLine1Y;
  std::int16_t LineY = kLine1Y;
  std::int16_t CursorBlink = 0;
  bool FirstChar = true;
};

// The edit window as the keys change it. Keys are the bytes of the keyboard; an extended key
// is handed in by its second byte.
class EditWindow {
 public:
  explicit EditWindow(gfx::Graphics& graphics) : graphics_(graphics) {}

  // Drawn in colour 2, then in colour 0, turn about, once per receive cycle.
  void blinkCursor();
  // Enter, Backspace or a character typed.
  void handleKey(std::uint8_t key);
  // Del and the arrows; other extended keys change nothing here.
  void handleExtendedKey(std::uint8_t scanCode);
  // Drawn in colour 0.
  void eraseCursor();

  EditCursor cursor;

 private:
  void drawCursor(int colour);
  void clearCursorCell();
  void typeCharacter(std::uint8_t key);

  gfx::Graphics& graphics_;
};

// The pixel rows a transmission sends, from the cursor: the rows of the lines written so far.
std::int32_t RowsToSend(std::int16_t cursorY);

}  // namespace cascata::live
