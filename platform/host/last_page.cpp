/*
 * Turns the text screen into UTF-8 lines, with ANSI colour codes on request. Blank rows at the
 * bottom are cut first, then each remaining row is trimmed and converted on its own, so no colour
 * state passes from one line to the next.
 */
#include "platform/host/last_page.hpp"

#include <string_view>

#include "platform/runtime/code_page_850.hpp"

namespace cascata::host {

namespace {

constexpr std::uint8_t kNormalAttribute = 0x07;
constexpr std::string_view kResetColours = "\x1b[0m";

// The PC's colour order (blue first) in the order of the ANSI codes (red first).
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Bits 0 to 2 are the foreground, bit 3 makes it bright, bits 4 to 6 are the background; bit 7 is
// ignored. For example 0x1E gives 93 (90 + 3) on 44 (40 + 4).
std::string colourCode(std::uint8_t attribute) {
  if (attribute == kNormalAttribute) return std::string(kResetColours);
  const int foreground = (attribute & 8 ? 90 : 30) + kAnsiColour[attribute & 7];
  const int background = 40 + kAnsiColour[(attribute >> 4) & 7];
  return "\x1b[0;" + std::to_string(foreground) + ";" + std::to_string(background) + "m";
}

std::string lineText(const gfx::Screen& screen, int row, bool ansiColours) {
  int length = gfx::Screen::kTextColumns;
  // A cell never written holds a blank or, cleared by some programs, a zero.
  auto blank = [](std::uint8_t c) { return c == ' ' || c == 0; };
  while (length > 0 && blank(screen.cell(row, length - 1).character)) --length;
  std::string line;
  int attribute = kNormalAttribute;
  for (int column = 0; column < length; ++column) {
    const gfx::TextCell& cell = screen.cell(row, column);
    // A code is written only where the attribute changes, so a line wholly in the normal attribute
    // has none.
    if (ansiColours && cell.attribute != attribute) {
      attribute = cell.attribute;
      line += colourCode(cell.attribute);
    }
    rt::appendUtf8(line, rt::unicodeOfCp850(cell.character));
  }
  if (attribute != kNormalAttribute) line += kResetColours;
  return line;
}

}  // namespace

std::string lastPageText(const gfx::Screen& screen, bool ansiColours) {
  int rows = gfx::Screen::kTextRows;
  while (rows > 0 && lineText(screen, rows - 1, false).empty()) --rows;
  std::string page;
  for (int row = 0; row < rows; ++row) page += lineText(screen, row, ansiColours) + "\n";
  return page;
}

}  // namespace cascata::host
