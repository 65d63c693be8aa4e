/*
 * Parses the text of an input script into a list of commands, one per line. Each line is cut into
 * words from the left, its first word picks the kind of command, and key names become the bytes a
 * keyboard would deliver. Parsing stops at the first bad line, whose number and text go into the
 * error; commands before it stay in the result, so a caller has to look at the error first.
 */
#include "platform/host/headless/script.hpp"

#include <array>
#include <charconv>
#include <utility>

#include "platform/console/keyboard.hpp"
#include "platform/host/typed_text.hpp"

namespace cascata::host {

namespace {

using Bytes = std::vector<std::uint8_t>;

// A key without a character of its own is two bytes, a 0 and then its scan code.
Bytes extended(std::uint8_t scanCode) { return {0, scanCode}; }

// Longer waits are a slip of the keyboard; a day of the clock in microseconds stays far from
// the end of its 64 bits.
constexpr std::int64_t kLongestWaitMs = 24LL * 60 * 60 * 1000;

// Takes the next word off the front of rest, skipping blanks and tabs before it. At the end of the
// line it returns an empty word, which callers use to notice a missing argument.
std::string_view nextWord(std::string_view& rest) {
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  std::size_t end = 0;
  while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
  std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

bool parseInt(std::string_view word, std::int64_t& value) {
  if (word.empty()) return false;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word has to be a number that fits 64 bits: "12x" and "1.5" are refused.
  return error == std::errc() && end == word.data() + word.size();
}

bool parseButton(std::string_view word, con::MouseButton& button) {
  if (word == "left") button = con::MouseButton::Left;
  else if (word == "right") button = con::MouseButton::Right;
  else return false;
  return true;
}

}  // namespace

std::vector<std::uint8_t> keyBytesForName(std::string_view name) {
  using namespace con::keys;
  static const std::array<std::pair<std::string_view, Bytes>, 15> kNamed = {{
      {"Enter", {kEnter}},
      {"Esc", {kEsc}},
      {"Backspace", {kBackspace}},
      {"Tab", {kTab}},
      {"Space", {kSpace}},
      {"Up", extended(kUp)},
      {"Down", extended(kDown)},
      {"Left", extended(kLeft)},
      {"Right", extended(kRight)},
      {"Home", extended(kHome)},
      {"End", extended(kEnd)},
      {"Del", extended(kDelete)},
      {"Ins", extended(kInsert)},
      {"PgUp", extended(kPageUp)},
      {"PgDn", extended(kPageDown)},
  }};
  for (const auto& [keyName, bytes] : kNamed)
    if (keyName == name) return bytes;
  // Covers F1 to F10, whose codes follow one another from kF1, so F10 is kF1 + 9. F11 falls
  // through to the empty result, and a lone "F" is the letter.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    std::int64_t number = 0;
    if (parseInt(name.substr(1), number) && number >= 1 && number <= 10)
      return extended(static_cast<std::uint8_t>(kF1 + number - 1));
  }
  // Printable ASCII stands for itself. A blank cannot be a word, which is why the table has
  // "Space".
  if (name.size() == 1 && name[0] > ' ' && name[0] < 127) return {static_cast<std::uint8_t>(name[0])};
  return {};
}

ParsedScript parseScript(std::string_view text) {
  ParsedScript parsed;
  int lineNumber = 0;
  while (!text.empty() && parsed.error.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a newline; find then gives npos, and npos + 1 would wrap to 0 and
    // never use up the text.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view rest = line;
    std::string_view verb = nextWord(rest);
    // Blank lines and those starting with # are skipped after being counted, so line numbers match
    // the file.
    if (verb.empty() || verb.front() == '#') continue;

    ScriptCommand command;
    command.lineNumber = lineNumber;
    // Only records the error; the branch runs on to its end, where the command is dropped and the
    // loop stops.
    auto fail = [&](const std::string& why) {
      parsed.error = "script line " + std::to_string(lineNumber) + ": " + why + ": " + std::string(line);
    };
    std::int64_t x = 0, y = 0;
    if (verb == "key") {
      command.kind = ScriptCommand::Kind::Keys;
      std::string_view name = nextWord(rest);
      command.keys = keyBytesForName(name);
      // A second word makes the line invalid, so "key a b" is refused.
      if (command.keys.empty() || !nextWord(rest).empty()) fail("unknown key");
    } else if (verb == "type") {
      command.kind = ScriptCommand::Kind::Keys;
      // The rest of the line as it stands, after the one blank that follows the verb.
      std::string_view typed = line.substr(line.find("type") + 4);
      // Only one blank is removed, so further ones belong to the typed text.
      if (!typed.empty() && typed.front() == ' ') typed.remove_prefix(1);
      command.keys = cp850FromUtf8(typed);
    } else if (verb == "mouse") {
      command.kind = ScriptCommand::Kind::Mouse;
      if (!parseInt(nextWord(rest), x) || !parseInt(nextWord(rest), y)) fail("expected mouse X Y");
    } else if (verb == "press" || verb == "release") {
      command.kind = verb == "press" ? ScriptCommand::Kind::Press : ScriptCommand::Kind::Release;
      if (!parseButton(nextWord(rest), command.button)) fail("expected left or right");
    } else if (verb == "click") {
      command.kind = ScriptCommand::Kind::Click;
      // The calls take their words from left to right, and || stops at the first failure, so the
      // order here is the order of the arguments.
      if (!parseButton(nextWord(rest), command.button) || !parseInt(nextWord(rest), x) ||
          !parseInt(nextWord(rest), y))
        fail("expected click BUTTON X Y");
    } else if (verb == "wait") {
      command.kind = ScriptCommand::Kind::Wait;
      // The limit is checked only for a number that parsed. 86400000 ms, exactly a day, is still
      // accepted.
      if (!parseInt(nextWord(rest), command.waitMs) || command.waitMs < 0)
        fail("expected wait MS");
      else if (command.waitMs > kLongestWaitMs)
        fail("a wait is at most " + std::to_string(kLongestWaitMs) + " ms (a day)");
    } else if (verb == "shot" || verb == "text" || verb == "page") {
      command.kind = verb == "shot" ? ScriptCommand::Kind::Shot
                     : verb == "text" ? ScriptCommand::Kind::Text
                                      : ScriptCommand::Kind::Page;
      command.path = std::string(nextWord(rest));
      if (command.path.empty()) fail("expected a file name");
    } else {
      fail("unknown command");
    }
    command.x = static_cast<int>(x);
    command.y = static_cast<int>(y);
    if (parsed.error.empty()) parsed.commands.push_back(std::move(command));
  }
  return parsed;
}

}  // namespace cascata::host
