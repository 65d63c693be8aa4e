// The Windows console's key events, as a console (or Wine's, which gives Esc no character)
// delivers them, give the same DOS keys as the terminal decoder gives for the same keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/terminal/console_keys.hpp"
#include "platform/host/terminal/terminal_keys.hpp"

namespace cascata::host {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A single press, with a repeat count of 1; the tests change the fields for releases and held
// keys.
ConsoleKeyRecord down(std::uint16_t virtualKey, char16_t character, std::uint32_t controlKeys = 0) {
  return {true, 1, virtualKey, character, controlKeys};
}

// Appends all the records to one list, so the order of the keys and their repeats is checked too.
Bytes bytesOf(const std::vector<ConsoleKeyRecord>& records) {
  Bytes keys;
  for (const ConsoleKeyRecord& record : records) appendConsoleKeyBytes(record, keys);
  return keys;
}

// Each row holds one key in both forms, the console's record and the terminal's bytes, with the
// single result both must give. A 0 starts a two-byte key, its scan code second. An empty result
// means the key gives the program nothing, as with Alt+x or a euro sign.
TEST(ConsoleKeys, KeyEventsGiveWhatTheTerminalDecoderGivesForTheSameKeys) {
  struct Case {
    const char* key;
    ConsoleKeyRecord record;
    std::string terminalSends;
    Bytes keys;
  };
  using namespace console;
  // The two sources disagree on Backspace: the console gives 8 plain and 0x7F with Ctrl, the
  // terminal the reverse, and all four must end as 8. F1 to F10 run from 59 to 68, while F11 and
  // F12 jump to 133 and 134.
  const std::vector<Case> cases = {
      {"r", down('R', u'r'), "r", {'r'}},
      {"Shift+D", down('D', u'D', kShift), "D", {'D'}},
      {"Enter", down(kReturn, u'\r'), "\r", {13}},
      {"keypad Enter", down(kReturn, u'\r', 0x100), "\x1BOM", {13}},
      {"Backspace", down(kBack, u'\b'), "\x7F", {8}},
      {"Ctrl+Backspace", down(kBack, 0x7F, kLeftCtrl), "\x08", {8}},
      {"Tab", down(kTab, u'\t'), "\t", {9}},
      {"Shift+Tab", down(kTab, u'\t', kShift), "\x1B[Z", {0, 15}},
      {"Ctrl+A", down('A', 0x01, kLeftCtrl), "\x01", {1}},
      {"Esc", down(kEscape, 0x1B), "\x1B\x1B", {27}},
      {"Esc under Wine", down(kEscape, 0), "\x1B\x1B", {27}},
      {"Up", down(kUp, 0, 0x100), "\x1B[A", {0, 72}},
      {"Ctrl+Up", down(kUp, 0, kLeftCtrl | 0x100), "\x1B[1;5A", {0, 72}},
      {"keypad 4, Num Lock off", down(kLeft, 0), "\x1BOD", {0, 75}},
      {"Home", down(kHome, 0), "\x1B[H", {0, 71}},
      {"End", down(kEnd, 0), "\x1B[F", {0, 79}},
      {"PgUp", down(kPrior, 0), "\x1B[5~", {0, 73}},
      {"PgDn", down(kNext, 0), "\x1B[6~", {0, 81}},
      {"Ins", down(kInsert, 0), "\x1B[2~", {0, 82}},
      {"Del", down(kDelete, 0), "\x1B[3~", {0, 83}},
      {"F1", down(kF1, 0), "\x1BOP", {0, 59}},
      {"F10", down(kF1 + 9, 0), "\x1B[21~", {0, 68}},
      {"F11", down(kF1 + 10, 0), "\x1B[23~", {0, 133}},
      {"F12", down(kF12, 0), "\x1B[24~", {0, 134}},
      {"Shift+F1", down(kF1, 0, kShift), "\x1B[1;2P", {0, 59}},
      {"Alt+x", down('X', u'x', kLeftAlt), "\x1Bx", {}},
      {"ç", down(0xBA, u'ç'), "\xC3\xA7", {}},
      {"euro sign", down('E', u'€', kRightAlt | kLeftCtrl), "\xE2\x82\xAC", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bytesOf({c.record}), c.keys) << c.key;
    // A new decoder for each row keeps an unfinished sequence from reaching the next. expire is
    // not called, so feed alone must give the keys; the Esc rows send two ESC bytes for one 27.
    TerminalKeys terminal;
    EXPECT_EQ(terminal.feed(c.terminalSends, 0), c.keys) << c.key << " from a terminal";
  }
}

TEST(ConsoleKeys, ReleasesAndModifiersGiveNothingButHeldKeysRepeat) {
  using namespace console;
  // The release still carries its character 'r', so it has to be dropped for being a release, not
  // for being empty.
  ConsoleKeyRecord release = down('R', u'r');
  release.keyDown = false;
  ConsoleKeyRecord held = down('5', u'5');
  held.repeatCount = 3;
  ConsoleKeyRecord heldUp = down(kUp, 0);
  heldUp.repeatCount = 2;
  EXPECT_EQ(bytesOf({release, down(0x10, 0, kShift), down(0x11, 0, kLeftCtrl), down(kMenu, 0, kLeftAlt),
                     down(0, 0)}),
            Bytes{});
  // The repeat count multiplies whole keys: 3 times '5' is three bytes, 2 times Up is the pair 0,
  // 72 twice, never split.
  EXPECT_EQ(bytesOf({held, heldUp}), (Bytes{'5', '5', '5', 0, 72, 0, 72}));
  // AltGr comes as Ctrl and Alt with the character of the keyboard's layout.
  EXPECT_EQ(bytesOf({down('Q', u'@', kRightAlt | kLeftCtrl)}), Bytes{'@'});
  // Alt and keypad digits type their character as Alt is let go.
  ConsoleKeyRecord altTyped{false, 1, kMenu, u'A', 0};
  // Neither the Alt press nor the digit under it gives a byte. The one result comes from the
  // release of Alt, an exception to the rule that releases give nothing.
  EXPECT_EQ(bytesOf({down(kMenu, 0, kLeftAlt), down(0x61, 0, kLeftAlt), altTyped}), Bytes{'A'});
}

}  // namespace
}  // namespace cascata::host
