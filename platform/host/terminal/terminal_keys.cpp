#include "platform/host/terminal/terminal_keys.hpp"

#include "platform/console/keyboard.hpp"
#include "platform/host/terminal/extended_keys.hpp"

namespace cascata::host {

namespace {

namespace keys = con::keys;

constexpr char kEscape = '\x1B';
using extended_keys::kF11;
using extended_keys::kF12;
using extended_keys::kShiftTab;
// A sequence longer than this is no key: it is dropped rather than held for ever.
constexpr std::size_t kLongestSequence = 16;

void extended(std::vector<std::uint8_t>& keysOut, std::uint8_t scanCode) {
  keysOut.push_back(0);
  keysOut.push_back(scanCode);
}

// The key of a VT220 "ESC [ n ~" sequence, 0 for none.
std::uint8_t tildeKey(int number) {
  switch (number) {
    case 1: case 7: return keys::kHome;
    case 2: return keys::kInsert;
    case 3: return keys::kDelete;
    case 4: case 8: return keys::kEnd;
    case 5: return keys::kPageUp;
    case 6: return keys::kPageDown;
    case 11: case 12: case 13: case 14: case 15: return static_cast<std::uint8_t>(keys::kF1 + number - 11);
    case 17: case 18: case 19: case 20: case 21: return static_cast<std::uint8_t>(keys::kF1 + number - 12);
    case 23: return kF11;
    case 24: return kF12;
    default: return 0;
  }
}

// The key of a final letter after ESC [ or ESC O, 0 for none.
std::uint8_t letterKey(char letter) {
  switch (letter) {
    case 'A': return keys::kUp;
    case 'B': return keys::kDown;
    case 'C': return keys::kRight;
    case 'D': return keys::kLeft;
    case 'H': return keys::kHome;
    case 'F': return keys::kEnd;
    case 'P': case 'Q': case 'R': case 'S': return static_cast<std::uint8_t>(keys::kF1 + (letter - 'P'));
    case 'Z': return kShiftTab;
    default: return 0;
  }
}

// How many bytes a UTF-8 character takes, from its first byte.
std::size_t utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::vector<std::uint8_t> TerminalKeys::feed(std::string_view bytes, std::int64_t nowUs) {
  const bool wasHolding = !held_.empty();
  held_.append(bytes);
  std::vector<std::uint8_t> keysOut;
  bool decoded = false;
  while (!held_.empty() && decodeOne(keysOut)) decoded = true;
  if (held_.size() > kLongestSequence) held_.clear();
  // What is held now began with this read unless it was already waiting.
  if (decoded || !wasHolding) heldSinceUs_ = nowUs;
  return keysOut;
}

std::vector<std::uint8_t> TerminalKeys::expire(std::int64_t nowUs) {
  std::vector<std::uint8_t> keysOut;
  if (held_.empty() || nowUs < escDeadlineUs()) return keysOut;
  if (held_[0] == kEscape && held_.size() == 1) keysOut.push_back(keys::kEsc);
  // Anything else held this long is a sequence cut short, or a lone Esc's unfinished company.
  held_.clear();
  return keysOut;
}

bool TerminalKeys::decodeOne(std::vector<std::uint8_t>& keysOut) {
  const auto first = static_cast<unsigned char>(held_[0]);
  if (first != kEscape) {
    std::size_t length = utf8Length(first);
    if (held_.size() < length) return false;
    if (first == 0x7F || first == keys::kBackspace) keysOut.push_back(keys::kBackspace);
    else if (first == '\r' || first == '\n') keysOut.push_back(keys::kEnter);
    else if (first >= 1 && first < 0x7F) keysOut.push_back(first);
    held_.erase(0, length);
    return true;
  }
  if (held_.size() < 2) return false;
  const char second = held_[1];
  if (second == kEscape) {
    keysOut.push_back(keys::kEsc);
    held_.erase(0, 1);
    return true;
  }
  if (second == 'O') {
    if (held_.size() < 3) return false;
    if (held_[2] == 'M') keysOut.push_back(keys::kEnter);
    else if (std::uint8_t key = letterKey(held_[2])) extended(keysOut, key);
    held_.erase(0, 3);
    return true;
  }
  if (second != '[') {
    held_.erase(0, 2);  // Alt and a key
    return true;
  }
  // The Linux console's F1..F5: ESC [ [ A..E.
  if (held_.size() >= 3 && held_[2] == '[') {
    if (held_.size() < 4) return false;
    if (held_[3] >= 'A' && held_[3] <= 'E') extended(keysOut, static_cast<std::uint8_t>(keys::kF1 + (held_[3] - 'A')));
    held_.erase(0, 4);
    return true;
  }
  // A control sequence: parameter bytes, then one final byte.
  std::size_t end = 2;
  while (end < held_.size() && static_cast<unsigned char>(held_[end]) >= 0x20 &&
         static_cast<unsigned char>(held_[end]) < 0x40)
    ++end;
  if (end == held_.size()) return false;
  const char final = held_[end];
  if (final == '~') {
    int number = 0;
    for (std::size_t i = 2; i < end && held_[i] >= '0' && held_[i] <= '9' && number < 100; ++i)
      number = number * 10 + (held_[i] - '0');
    if (std::uint8_t key = tildeKey(number)) extended(keysOut, key);
  } else if (std::uint8_t key = letterKey(final)) {
    extended(keysOut, key);
  }
  held_.erase(0, end + 1);
  return true;
}

}  // namespace cascata::host
