#include "platform/host/terminal/console_keys.hpp"

#include "platform/console/keyboard.hpp"
#include "platform/host/terminal/extended_keys.hpp"

namespace cascata::host {

namespace {

namespace keys = con::keys;

// The scan code of a key that has no character, or 0.
std::uint8_t scanCodeOf(std::uint16_t virtualKey) {
  switch (virtualKey) {
    case console::kUp: return keys::kUp;
    case console::kDown: return keys::kDown;
    case console::kLeft: return keys::kLeft;
    case console::kRight: return keys::kRight;
    case console::kHome: return keys::kHome;
    case console::kEnd: return keys::kEnd;
    case console::kPrior: return keys::kPageUp;
    case console::kNext: return keys::kPageDown;
    case console::kInsert: return keys::kInsert;
    case console::kDelete: return keys::kDelete;
    default: break;
  }
  if (virtualKey >= console::kF1 && virtualKey < console::kF1 + 10)
    return static_cast<std::uint8_t>(keys::kF1 + (virtualKey - console::kF1));
  if (virtualKey == console::kF1 + 10) return extended_keys::kF11;
  if (virtualKey == console::kF12) return extended_keys::kF12;
  return 0;
}

// The one key byte of a key that is not an extended key, or 0 for none.
std::uint8_t byteOf(const ConsoleKeyRecord& record) {
  switch (record.virtualKey) {
    case console::kReturn: return keys::kEnter;
    case console::kBack: return keys::kBackspace;
    case console::kEscape: return keys::kEsc;
    default: break;
  }
  const bool alt = (record.controlKeys & (console::kLeftAlt | console::kRightAlt)) != 0;
  const bool ctrl = (record.controlKeys & (console::kLeftCtrl | console::kRightCtrl)) != 0;
  // AltGr comes as Ctrl and Alt together, and its characters are the keyboard's own.
  if (alt && !ctrl) return 0;
  const char16_t character = record.character;
  if (character == 0x7F) return keys::kBackspace;
  return character >= 1 && character < 0x7F ? static_cast<std::uint8_t>(character) : 0;
}

}  // namespace

void appendConsoleKeyBytes(const ConsoleKeyRecord& record, std::vector<std::uint8_t>& keysOut) {
  std::uint8_t scanCode = 0, byte = 0;
  if (!record.keyDown) {
    // A character typed as Alt and keypad digits arrives with the release of Alt.
    if (record.virtualKey != console::kMenu || record.character < 1 || record.character >= 0x7F) return;
    byte = static_cast<std::uint8_t>(record.character);
  } else if (record.virtualKey == console::kTab) {
    if ((record.controlKeys & console::kShift) != 0) scanCode = extended_keys::kShiftTab;
    else byte = keys::kTab;
  } else if ((scanCode = scanCodeOf(record.virtualKey)) == 0) {
    byte = byteOf(record);
  }
  const int times = record.keyDown && record.repeatCount > 1 ? record.repeatCount : 1;
  for (int i = 0; i < times; ++i) {
    if (scanCode != 0) {
      keysOut.push_back(0);
      keysOut.push_back(scanCode);
    } else if (byte != 0) {
      keysOut.push_back(byte);
    }
  }
}

}  // namespace cascata::host
