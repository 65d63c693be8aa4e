#include "platform/console/console.hpp"

#include <algorithm>
#include <charconv>

#include "platform/runtime/runtime.hpp"

namespace cascata::con {

namespace {
// A poll that comes within this time of an empty one counts as back to back.
constexpr std::int64_t kBackToBackUs = 2000;
constexpr std::size_t kLineBufferChars = 127;  // what the line editor accepts before it stops echoing
}  // namespace

Console::Console(gfx::Screen& screen, Keyboard& keyboard, rt::Runtime& runtime)
    : screen_(screen), keyboard_(keyboard), runtime_(runtime) {}

bool Console::keyPressed() {
  runtime_.checkStop();
  if (!keyboard_.empty()) return true;
  runtime_.host().service(rt::WaitKind::KeyPoll);
  if (!keyboard_.empty()) return true;
  rt::Clock& clock = runtime_.clock();
  if (clock.isVirtual()) {
    clock.sleepUs(1000);
  } else {
    // DOS programs poll without pause; yield the processor once polls come back to back.
    std::int64_t now = clock.nowUs();
    if (lastEmptyPollUs_ >= 0 && now - lastEmptyPollUs_ < kBackToBackUs) clock.sleepUs(1000);
    lastEmptyPollUs_ = clock.nowUs();
  }
  return !keyboard_.empty();
}

std::uint8_t Console::readKey() {
  for (;;) {
    runtime_.checkStop();
    if (!keyboard_.empty()) return keyboard_.pop();
    runtime_.host().service(rt::WaitKind::KeyWait);
    if (!keyboard_.empty()) return keyboard_.pop();
    runtime_.clock().sleepUs(1000);
  }
}

void Console::delayMs(int durationMs) { runtime_.delayMs(durationMs); }

void Console::setTextColour(int colour) {
  attribute_ = static_cast<std::uint8_t>((attribute_ & 0xF0) | (colour & 0x0F));
}

void Console::setTextBackground(int colour) {
  attribute_ = static_cast<std::uint8_t>((attribute_ & 0x0F) | ((colour & 0x07) << 4));
}

void Console::normalAttribute() { attribute_ = 0x07; }

void Console::setCursor(int row, int column) {
  row_ = std::clamp(row, 1, gfx::Screen::kTextRows) - 1;
  column_ = std::clamp(column, 1, gfx::Screen::kTextColumns) - 1;
  showCursor();
}

void Console::clearScreen() {
  for (int r = 0; r < gfx::Screen::kTextRows; ++r)
    for (int c = 0; c < gfx::Screen::kTextColumns; ++c) screen_.cell(r, c) = {' ', attribute_};
  row_ = column_ = 0;
  showCursor();
}

void Console::showCursor() { screen_.setCursor(row_, column_, true); }

void Console::scrollUp() {
  for (int r = 1; r < gfx::Screen::kTextRows; ++r)
    for (int c = 0; c < gfx::Screen::kTextColumns; ++c) screen_.cell(r - 1, c) = screen_.cell(r, c);
  for (int c = 0; c < gfx::Screen::kTextColumns; ++c) screen_.cell(gfx::Screen::kTextRows - 1, c) = {' ', attribute_};
}

void Console::newLine() {
  column_ = 0;
  if (++row_ == gfx::Screen::kTextRows) {
    scrollUp();
    row_ = gfx::Screen::kTextRows - 1;
  }
}

void Console::putCharacter(std::uint8_t character) {
  switch (character) {
    case '\r': column_ = 0; return;
    case '\n': newLine(); return;
    case 7: return;  // the bell stays silent
    case 8:
      if (column_ > 0) --column_;
      return;
    default: break;
  }
  screen_.cell(row_, column_) = {character, attribute_};
  if (++column_ == gfx::Screen::kTextColumns) newLine();
}

void Console::write(std::string_view text) {
  for (char ch : text) putCharacter(static_cast<std::uint8_t>(ch));
  screen_.touchText();
  showCursor();
}

void Console::writeLine(std::string_view text) {
  write(text);
  newLine();
  showCursor();
}

void Console::writeNumber(long value) {
  std::string text = (value >= 0 ? " " : "") + std::to_string(value) + " ";
  write(text);
}

std::string Console::readLine(std::size_t keepChars, bool endLine) {
  std::string typed;
  for (;;) {
    std::uint8_t key = readKey();
    if (key == 0) {
      readKey();  // extended keys do not edit the line
      continue;
    }
    if (key == keys::kEnter) break;
    if (key == keys::kBackspace) {
      if (!typed.empty()) {
        typed.pop_back();
        if (column_ == 0 && row_ > 0) {
          --row_;
          column_ = gfx::Screen::kTextColumns;
        }
        --column_;
        screen_.cell(row_, column_) = {' ', attribute_};
        screen_.touchText();
        showCursor();
      }
      continue;
    }
    if (key < 32 || typed.size() >= kLineBufferChars) continue;
    typed.push_back(static_cast<char>(key));
    write(std::string_view(typed).substr(typed.size() - 1));
  }
  if (endLine) {
    newLine();
    showCursor();
  }
  if (typed.size() > keepChars) typed.resize(keepChars);
  return typed;
}

long Console::readNumber(bool endLine) {
  for (;;) {
    int startRow = row_, startColumn = column_;
    std::string typed = readLine(kLineBufferChars, false);
    if (auto number = parseWholeNumber(typed)) {
      if (endLine) {
        newLine();
        showCursor();
      }
      return *number;
    }
    // Wipe the rejected entry and ask again in the same place.
    row_ = startRow;
    column_ = startColumn;
    for (std::size_t i = 0; i < typed.size(); ++i) putCharacter(' ');
    row_ = startRow;
    column_ = startColumn;
    screen_.touchText();
    showCursor();
  }
}

void Console::enterTextMode() {
  screen_.setMode(gfx::DisplayMode::Text);
  showCursor();
}

std::optional<long> parseWholeNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace cascata::con
