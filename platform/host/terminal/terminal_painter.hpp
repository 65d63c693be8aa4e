#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/screen.hpp"

namespace cascata::host {

// One cell of the page as the terminal shows it: the character, and the PC's text attribute.
struct TerminalCell {
  char32_t glyph = U' ';
  std::uint8_t attribute = 0x07;
  bool operator==(const TerminalCell&) const = default;
};

struct TerminalSize {
  int rows = 0;
  int columns = 0;
  bool operator==(const TerminalSize&) const = default;
};

// Draws the 80 x 25 text page in a terminal with the 16 ANSI colours, each code page 850
// character as its Unicode equivalent in UTF-8, at the terminal's top left. It remembers what
// the terminal shows, so an update sends only the cells that changed and the cursor. A terminal
// smaller than the page shows what fits, with a note on its last row saying what it needs.
class TerminalPainter {
 public:
  // The bytes that bring the terminal from what it shows to the page as it is now.
  std::string update(const gfx::Screen& screen, TerminalSize size);
  // What the terminal shows is unknown (first frame, resized, resumed): draw it all again.
  void invalidate() { known_ = false; }
  // The cells of the page that fit a terminal of the size, row by row, with the note.
  static std::vector<TerminalCell> cells(const gfx::Screen& screen, TerminalSize size);

 private:

  bool known_ = false;
  TerminalSize size_;
  std::vector<TerminalCell> shown_;
  int cursorRow_ = -1, cursorColumn_ = -1;  // -1: hidden
};

}  // namespace cascata::host
