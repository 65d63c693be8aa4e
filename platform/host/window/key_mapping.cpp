/*
 * Turns SDL keys and typed text into the bytes a DOS program reads from its keyboard. A key that
 * types a character gives nothing in keyDownBytes and comes through textInputBytes instead, so
 * feeding both to the keyboard enters it once. isBreakKey has to be asked separately, since
 * keyDownBytes returns empty for Ctrl+C and Ctrl+Break.
 */
#include "platform/host/window/key_mapping.hpp"

#include "platform/console/keyboard.hpp"
#include "platform/host/typed_text.hpp"

namespace cascata::host {

namespace {

// The zero must come first: it tells the reader that a scan code follows, not a character. F10
// gives 0, 68.
std::vector<std::uint8_t> extended(std::uint8_t scanCode) { return {0, scanCode}; }

// The keypad's second meaning when Num Lock is off; 0 when the key has none.
std::uint8_t keypadCursorScanCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_KP_7: return con::keys::kHome;
    case SDLK_KP_8: return con::keys::kUp;
    case SDLK_KP_9: return con::keys::kPageUp;
    case SDLK_KP_4: return con::keys::kLeft;
    case SDLK_KP_6: return con::keys::kRight;
    case SDLK_KP_1: return con::keys::kEnd;
    case SDLK_KP_2: return con::keys::kDown;
    case SDLK_KP_3: return con::keys::kPageDown;
    case SDLK_KP_0: return con::keys::kInsert;
    case SDLK_KP_PERIOD: return con::keys::kDelete;
    default: return 0;
  }
}

}  // namespace

std::vector<std::uint8_t> keyDownBytes(SDL_Keycode key, std::uint16_t modifiers) {
  namespace k = con::keys;
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return {k::kEnter};
    case SDLK_ESCAPE: return {k::kEsc};
    case SDLK_BACKSPACE: return {k::kBackspace};
    case SDLK_TAB: return {k::kTab};
    case SDLK_UP: return extended(k::kUp);
    case SDLK_DOWN: return extended(k::kDown);
    case SDLK_LEFT: return extended(k::kLeft);
    case SDLK_RIGHT: return extended(k::kRight);
    case SDLK_HOME: return extended(k::kHome);
    case SDLK_END: return extended(k::kEnd);
    case SDLK_PAGEUP: return extended(k::kPageUp);
    case SDLK_PAGEDOWN: return extended(k::kPageDown);
    case SDLK_INSERT: return extended(k::kInsert);
    case SDLK_DELETE: return extended(k::kDelete);
    default: break;
  }
  // Relies on F1 to F10 being numbered in a row in both SDL and DOS, so F10 is kF1 + 9. F11 and
  // F12 give nothing.
  if (key >= SDLK_F1 && key <= SDLK_F10) return extended(static_cast<std::uint8_t>(k::kF1 + (key - SDLK_F1)));
  // With Num Lock on, the keypad's digits arrive as text input; a cursor code as well would make
  // one press count twice.
  if ((modifiers & KMOD_NUM) == 0) {
    if (std::uint8_t scanCode = keypadCursorScanCode(key); scanCode != 0) return extended(scanCode);
  }
  return {};
}

std::vector<std::uint8_t> textInputBytes(std::string_view utf8) { return cp850FromUtf8(utf8); }

bool isBreakKey(SDL_Keycode key, std::uint16_t modifiers) {
  // KMOD_CTRL holds the bits of both Ctrl keys, so either is enough.
  return (modifiers & KMOD_CTRL) != 0 && (key == SDLK_c || key == SDLK_PAUSE || key == SDLK_CANCEL);
}

}  // namespace cascata::host
