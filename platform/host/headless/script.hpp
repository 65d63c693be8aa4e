#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/mouse_input.hpp"

namespace cascata::host {

// One line of a headless script (the form users automate runs with; see the README).
struct ScriptCommand {
  enum class Kind { Keys, Mouse, Press, Release, Click, Wait, Shot, Text, Page };
  Kind kind = Kind::Keys;
  std::vector<std::uint8_t> keys;  // DOS key bytes, for key and type
  int x = 0, y = 0;
  con::MouseButton button = con::MouseButton::Left;
  std::int64_t waitMs = 0;
  std::string path;  // for shot, text and page
  int lineNumber = 0;
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  std::string error;  // empty when every line was understood
};

ParsedScript parseScript(std::string_view text);

// The DOS bytes of a key named in a script (Enter, F10, a single printable character ...);
// empty when the name is unknown.
std::vector<std::uint8_t> keyBytesForName(std::string_view name);

}  // namespace cascata::host
