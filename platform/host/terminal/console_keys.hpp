#pragma once
#include <cstdint>
#include <vector>

namespace cascata::host {

// The Windows console's values for the keys and states a key record names, kept here so that
// the mapping builds and is tested on every system.
namespace console {
constexpr std::uint16_t kBack = 0x08, kTab = 0x09, kReturn = 0x0D, kMenu = 0x12, kEscape = 0x1B;
constexpr std::uint16_t kPrior = 0x21, kNext = 0x22, kEnd = 0x23, kHome = 0x24;
constexpr std::uint16_t kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;
constexpr std::uint16_t kInsert = 0x2D, kDelete = 0x2E, kF1 = 0x70, kF12 = 0x7B;
constexpr std::uint32_t kRightAlt = 0x01, kLeftAlt = 0x02, kRightCtrl = 0x04, kLeftCtrl = 0x08, kShift = 0x10;
}  // namespace console

// One key event of the console's input (its KEY_EVENT_RECORD).
struct ConsoleKeyRecord {
  bool keyDown = true;
  std::uint16_t repeatCount = 1;
  std::uint16_t virtualKey = 0;
  char16_t character = 0;
  std::uint32_t controlKeys = 0;
};

// Appends the DOS key bytes of one key event, the same that the terminal decoder gives for the
// same keys on a Unix terminal: Enter 13, Backspace 8, Tab 9, Esc 27, Shift+Tab and the cursor
// block, Ins, Del, PgUp, PgDn and F1..F12 as 0 and the scan code (other modifiers dropped),
// printable ASCII and Ctrl+letter as the character, each as often as the key repeated. Key
// releases, Alt+key, lone modifiers and characters outside ASCII give nothing; a character
// typed as Alt and keypad digits counts, which arrives with the release of Alt.
void appendConsoleKeyBytes(const ConsoleKeyRecord& record, std::vector<std::uint8_t>& keys);

}  // namespace cascata::host
