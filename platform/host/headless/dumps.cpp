/*
 * Turns the journal of drawn texts and the text page into plain text, one line per entry or row,
 * without changing either.
 */
#include "platform/host/headless/dumps.hpp"

namespace cascata::host {

namespace {

const char* horizontalName(gfx::HorizontalJustify justify) {
  switch (justify) {
    case gfx::HorizontalJustify::Left: return "left";
    case gfx::HorizontalJustify::Centre: return "centre";
    case gfx::HorizontalJustify::Right: return "right";
  }
  // Reached only by a value outside the enumeration, which is then shown as a default name.
  return "left";
}

const char* verticalName(gfx::VerticalJustify justify) {
  switch (justify) {
    case gfx::VerticalJustify::Bottom: return "bottom";
    case gfx::VerticalJustify::Centre: return "centre";
    case gfx::VerticalJustify::Top: return "top";
  }
  return "top";
}

}  // namespace

std::string formatJournal(const std::vector<gfx::JournalEntry>& journal) {
  std::string out;
  for (const auto& entry : journal) {
    // A text "Score" at 10, 20 in colour 15, font 0, size 1, left and top, becomes 10 20 15 0 1
    // left top "Score". The text is copied as it stands, with no escaping.
    out += std::to_string(entry.x) + ' ' + std::to_string(entry.y) + ' ' + std::to_string(entry.colour) + ' ' +
           std::to_string(static_cast<int>(entry.style.font)) + ' ' + std::to_string(entry.style.size) + ' ' +
           horizontalName(entry.style.horizontal) + ' ' + verticalName(entry.style.vertical) + " \"" + entry.text +
           "\"\n";
  }
  return out;
}

std::string formatTextPage(const gfx::Screen& screen) {
  std::string out;
  for (int row = 0; row < gfx::Screen::kTextRows; ++row) {
    // Trailing blanks are kept, so every row has the same width, and each character goes out as
    // its raw byte.
    for (int column = 0; column < gfx::Screen::kTextColumns; ++column)
      out += static_cast<char>(screen.cell(row, column).character);
    out += '\n';
  }
  return out;
}

}  // namespace cascata::host
