/*
 * Checks how SDL key events become the bytes a DOS program reads. Key presses go through
 * keyDownBytes and typed characters through textInputBytes; a key that types a character must give
 * no bytes on the first way, or it would arrive twice. isBreakKey is tested by itself, with the
 * modifiers that do and do not make a break.
 */
#include "platform/host/window/key_mapping.hpp"

#include <gtest/gtest.h>

namespace cascata::host {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct KeyCase {
  const char* name;
  SDL_Keycode key;
  std::uint16_t modifiers;
  // Empty where the key press itself must give nothing.
  Bytes bytes;
};

TEST(KeyMapping, KeysThatTypeNoCharacterGiveTheirDosBytes) {
  // Keys without a character give 0 and a scan code. Home gives the same pair whatever Shift and
  // Num Lock say, while the keypad digits depend on Num Lock: keypad 8 is Up without it and gives
  // nothing here with it.
  const KeyCase cases[] = {
      {"Enter", SDLK_RETURN, KMOD_NONE, {13}},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, {13}},
      {"Esc", SDLK_ESCAPE, KMOD_NONE, {27}},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, {8}},
      {"Tab", SDLK_TAB, KMOD_NONE, {9}},
      {"Up", SDLK_UP, KMOD_NONE, {0, 72}},
      {"Down", SDLK_DOWN, KMOD_NONE, {0, 80}},
      {"Left", SDLK_LEFT, KMOD_NONE, {0, 75}},
      {"Right", SDLK_RIGHT, KMOD_NONE, {0, 77}},
      {"Home", SDLK_HOME, KMOD_NONE, {0, 71}},
      {"End", SDLK_END, KMOD_NONE, {0, 79}},
      {"PgUp", SDLK_PAGEUP, KMOD_NONE, {0, 73}},
      {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, {0, 81}},
      {"Ins", SDLK_INSERT, KMOD_NONE, {0, 82}},
      {"Del", SDLK_DELETE, KMOD_NONE, {0, 83}},
      {"F1", SDLK_F1, KMOD_NONE, {0, 59}},
      {"F5", SDLK_F5, KMOD_NONE, {0, 63}},
      {"F10", SDLK_F10, KMOD_NONE, {0, 68}},
      {"Home with Shift and Num Lock", SDLK_HOME, KMOD_SHIFT | KMOD_NUM, {0, 71}},
      {"keypad 8 without Num Lock", SDLK_KP_8, KMOD_NONE, {0, 72}},
      {"keypad 7 without Num Lock", SDLK_KP_7, KMOD_NONE, {0, 71}},
      {"keypad 3 without Num Lock", SDLK_KP_3, KMOD_NONE, {0, 81}},
      {"keypad . without Num Lock", SDLK_KP_PERIOD, KMOD_NONE, {0, 83}},
      {"keypad 0 without Num Lock", SDLK_KP_0, KMOD_NONE, {0, 82}},
      // These come as text input, or are not keys the programs know.
      {"keypad 8 with Num Lock", SDLK_KP_8, KMOD_NUM, {}},
      {"keypad 5 without Num Lock", SDLK_KP_5, KMOD_NONE, {}},
      {"letter", SDLK_a, KMOD_NONE, {}},
      {"Space", SDLK_SPACE, KMOD_NONE, {}},
      {"F11", SDLK_F11, KMOD_NONE, {}},
      {"Shift", SDLK_LSHIFT, KMOD_SHIFT, {}},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(keyDownBytes(c.key, c.modifiers), c.bytes) << c.name;
}

TEST(KeyMapping, TypedTextGivesCodePage850Bytes) {
  // The text is UTF-8. Control characters and signs without a code page 850 byte, such as the
  // euro, are dropped and the letters around them kept. The euro literal is split because the b
  // after it would be read as one more hex digit.
  const std::pair<const char*, Bytes> cases[] = {
      {"a", {'a'}},
      {"PY2XYZ", {'P', 'Y', '2', 'X', 'Y', 'Z'}},
      {" ", {' '}},
      {"~", {'~'}},
      {"\x7f", {}},
      {"\t", {}},
      {"\xc3\xa7", {0x87}},  // c cedilla
      {"a\xe2\x82\xac"
       "b",
       {'a', 'b'}},  // a euro sign between two letters
      {"", {}},
  };
  for (const auto& [text, bytes] : cases) EXPECT_EQ(textInputBytes(text), bytes) << text;
}

TEST(KeyMapping, CtrlCAndCtrlBreakAreTheBreakKeys) {
  EXPECT_TRUE(isBreakKey(SDLK_c, KMOD_LCTRL));
  // Either Ctrl key counts, and Num Lock being on as well must not hide it.
  EXPECT_TRUE(isBreakKey(SDLK_c, KMOD_RCTRL | KMOD_NUM));
  EXPECT_TRUE(isBreakKey(SDLK_PAUSE, KMOD_LCTRL));
  EXPECT_TRUE(isBreakKey(SDLK_CANCEL, KMOD_RCTRL));
  EXPECT_FALSE(isBreakKey(SDLK_c, KMOD_NONE)) << "a plain c is a letter";
  EXPECT_FALSE(isBreakKey(SDLK_c, KMOD_LSHIFT));
  EXPECT_FALSE(isBreakKey(SDLK_PAUSE, KMOD_NONE));
  EXPECT_FALSE(isBreakKey(SDLK_d, KMOD_LCTRL));
}

}  // namespace
}  // namespace cascata::host
