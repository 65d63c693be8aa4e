#pragma once
#include <SDL.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace cascata::host {

// The DOS key bytes of a key going down, for the keys that type no character (Enter, Esc,
// arrows, F1..F10 ...); empty for the rest, whose characters come as text input. With Num
// Lock off the keypad is the cursor block, as on a PC keyboard.
std::vector<std::uint8_t> keyDownBytes(SDL_Keycode key, std::uint16_t modifiers);

// The key bytes of typed text (UTF-8), in code page 850: an accented letter comes as the byte
// a DOS keyboard gave for it; characters the code page lacks are dropped.
std::vector<std::uint8_t> textInputBytes(std::string_view utf8);

// Ctrl+C and Ctrl+Break, which ended a DOS program as SIGINT ends one here.
bool isBreakKey(SDL_Keycode key, std::uint16_t modifiers);

}  // namespace cascata::host
