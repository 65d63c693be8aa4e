/*
 * Turns the text page into the escape sequences and UTF-8 that a terminal needs. cells() clips the
 * page to the terminal and update() compares that with the cells it last sent, so the caller must
 * deliver every returned string, in order, or call invalidate(). Colour and position are tracked
 * only within one update, and nothing is assumed about them from the one before.
 */
#include "platform/host/terminal/terminal_painter.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/runtime/code_page_850.hpp"

namespace cascata::host {

namespace {

constexpr std::string_view kSmallNote = " terminal too small: the page needs 80 x 25 ";
constexpr std::uint8_t kNoteAttribute = 0x4F;  // white on red

// ANSI numbers the colours red, green, blue as bits 0, 1, 2; the VGA text attribute as 2, 1, 0.
constexpr std::array<int, 8> kAnsiOfVga = {0, 4, 2, 6, 1, 5, 3, 7};

// The leading 0 resets earlier attributes. 0x4F gives foreground 15, so 90 + 7, and background 4,
// so 40 + 1: ESC[0;97;41m.
void appendAttribute(std::string& out, std::uint8_t attribute) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;  // the top bit is blinking, not shown
  out += "\x1B[0;";
  out += std::to_string((foreground >= 8 ? 90 : 30) + kAnsiOfVga[foreground & 7]);
  out += ';';
  out += std::to_string(40 + kAnsiOfVga[background]);
  out += 'm';
}

// Rows and columns count from 0 here but from 1 in the sequence.
void appendMove(std::string& out, int row, int column) {
  out += "\x1B[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
}

}  // namespace

std::vector<TerminalCell> TerminalPainter::cells(const gfx::Screen& screen, TerminalSize size) {
  const int rows = std::min(size.rows, gfx::Screen::kTextRows);
  const int columns = std::min(size.columns, gfx::Screen::kTextColumns);
  // Each side is raised to 0 before multiplying, as two negative sizes would give a positive
  // product.
  std::vector<TerminalCell> page(static_cast<std::size_t>(std::max(rows, 0) * std::max(columns, 0)));
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column) {
      const gfx::TextCell& cell = screen.cell(row, column);
      page[row * columns + column] = {rt::unicodeOfCp850(cell.character), cell.attribute};
    }
  if (rows > 0 && (size.rows < gfx::Screen::kTextRows || size.columns < gfx::Screen::kTextColumns)) {
    for (int column = 0; column < columns && column < static_cast<int>(kSmallNote.size()); ++column)
      page[(rows - 1) * columns + column] = {static_cast<char32_t>(kSmallNote[column]), kNoteAttribute};
  }
  return page;
}

std::string TerminalPainter::update(const gfx::Screen& screen, TerminalSize size) {
  std::string out;
  if (!known_ || size != size_) {
    // Colours are reset before the clear because many terminals erase with the current background.
    out += "\x1B[0m\x1B[?25l\x1B[2J";
    shown_.clear();
    size_ = size;
    cursorRow_ = cursorColumn_ = -1;
    known_ = true;
  }
  const std::vector<TerminalCell> page = cells(screen, size);
  // Has to equal the row width cells() used: at 40 columns, index 85 is row 2, column 5. With no
  // columns the page is empty, so the division is never reached.
  const int columns = std::min(size.columns, gfx::Screen::kTextColumns);
  int penAttribute = -1;
  int atRow = -1, atColumn = -1;  // where the terminal's cursor is after what was sent
  for (std::size_t index = 0; index < page.size(); ++index) {
    if (index < shown_.size() && shown_[index] == page[index]) continue;
    const int row = static_cast<int>(index) / columns;
    const int column = static_cast<int>(index) % columns;
    if (row != atRow || column != atColumn) appendMove(out, row, column);
    if (page[index].attribute != penAttribute) {
      appendAttribute(out, page[index].attribute);
      penAttribute = page[index].attribute;
    }
    rt::appendUtf8(out, page[index].glyph);
    atRow = row;
    // After the last column this matches no cell, so the next row gets an explicit move and
    // wrapping is never relied on.
    atColumn = column + 1;
  }
  shown_ = page;

  const bool cursorShown = screen.cursorVisible() && screen.cursorRow() < size.rows &&
                           screen.cursorColumn() < size.columns;
  const int cursorRow = cursorShown ? screen.cursorRow() : -1;
  const int cursorColumn = cursorShown ? screen.cursorColumn() : -1;
  // Any output may have displaced the cursor, so it is put back even when its place on the page is
  // the same.
  const bool moved = !out.empty();
  if (cursorShown && (moved || cursorRow != cursorRow_ || cursorColumn != cursorColumn_)) {
    appendMove(out, cursorRow, cursorColumn);
    if (cursorRow_ < 0) out += "\x1B[?25h";
  } else if (!cursorShown && cursorRow_ >= 0) {
    out += "\x1B[?25l";
  }
  cursorRow_ = cursorRow;
  cursorColumn_ = cursorColumn;
  return out;
}

}  // namespace cascata::host
