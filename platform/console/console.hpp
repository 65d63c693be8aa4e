#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console/keyboard.hpp"
#include "platform/graphics/screen.hpp"

namespace cascata::rt {
class Runtime;
}

namespace cascata::con {

// The keyboard and the 80 x 25 text console. Text goes to the screen's text page, which the
// display shows whenever the program is not in graphics mode.
class Console {
 public:
  Console(gfx::Screen& screen, Keyboard& keyboard, rt::Runtime& runtime);

  // Whether a key is waiting. Never blocks; with nothing there it lets about a millisecond pass.
  bool keyPressed();
  // The next key byte, waiting for one; an extended key gives 0 first, its scan code next.
  std::uint8_t readKey();
  void delayMs(int durationMs);

  void setTextColour(int colour);      // 0..15
  void setTextBackground(int colour);  // 0..7
  void normalAttribute();              // light grey on black
  std::uint8_t attribute() const { return attribute_; }
  // Row and column counted from 1.
  void setCursor(int row, int column);
  int cursorRow() const { return row_ + 1; }
  int cursorColumn() const { return column_ + 1; }
  void clearScreen();

  void write(std::string_view text);
  void writeLine(std::string_view text = {});
  // A whole number: a blank for the sign of a non-negative value, the digits, a blank.
  void writeNumber(long value);

  // One line typed with echo and Backspace, ended by Enter; the first keepChars characters are
  // kept. With endLine false the cursor stays on the line after Enter.
  std::string readLine(std::size_t keepChars, bool endLine = true);
  // A whole decimal number on the current line; anything else is wiped and asked again.
  long readNumber(bool endLine = true);

  // Switches the display to the text page (as a program's text-mode call does).
  void enterTextMode();

 private:
  void putCharacter(std::uint8_t character);
  void newLine();
  void scrollUp();
  void showCursor();

  gfx::Screen& screen_;
  Keyboard& keyboard_;
  rt::Runtime& runtime_;
  std::uint8_t attribute_ = 0x07;
  int row_ = 0, column_ = 0;
  std::int64_t lastEmptyPollUs_ = -1;
};

// Parses an optional sign and decimal digits, blanks around allowed; nothing else.
std::optional<long> parseWholeNumber(std::string_view text);

}  // namespace cascata::con
