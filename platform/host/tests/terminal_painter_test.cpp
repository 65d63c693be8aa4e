/*
 * Checks TerminalPainter, which compares a Screen's text page with what it drew before and returns
 * the escape sequences that bring the terminal up to date. Each test changes the screen, calls
 * update and compares the string, so a result depends on the earlier updates of the same painter.
 * When nothing has changed the string is empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/host/terminal/terminal_painter.hpp"

namespace cascata::host {
namespace {

constexpr TerminalSize kFull{25, 80};

// Takes code page bytes, not UTF-8, and does not wrap: the text must fit in its row.
void put(gfx::Screen& screen, int row, int column, const std::string& text, std::uint8_t attribute) {
  for (char c : text) screen.cell(row, column++) = {static_cast<std::uint8_t>(c), attribute};
  screen.touchText();
}

TEST(TerminalPainter, TheFirstFrameDrawsThePageInItsColoursAndLaterOnesOnlyWhatChanged) {
  gfx::Screen screen;
  screen.setCursor(0, 0, false);
  put(screen, 0, 0, "\xC9\xCD", 0x1E);  // yellow on blue box corner and line
  put(screen, 24, 78, "\x87!", 0x4A);   // light green on red c cedilla, at the page's end
  TerminalPainter painter;
  const std::string first = painter.update(screen, kFull);
  // The low four bits of an attribute give the text colour and the next three the background: 1E
  // is 93 on 44.
  EXPECT_EQ(first.rfind("\x1B[0m\x1B[?25l\x1B[2J\x1B[1;1H\x1B[0;93;44m\u2554\u2550\x1B[0;37;40m  ", 0), 0u) << first;
  EXPECT_NE(first.find("\x1B[0;92;41m\u00E7!"), std::string::npos);
  EXPECT_EQ(painter.update(screen, kFull), "");

  put(screen, 12, 40, "\x01", 0x07);
  // The page counts from 0 and the terminal from 1, so row 12, column 40 becomes 13;41.
  EXPECT_EQ(painter.update(screen, kFull), "\x1B[13;41H\x1B[0;37;40m\u263A");
  put(screen, 3, 5, "ab", 0x8C);  // the blink bit shows nothing
  EXPECT_EQ(painter.update(screen, kFull), "\x1B[4;6H\x1B[0;91;40mab");
}

TEST(TerminalPainter, TheCursorShowsWhereTheProgramHasItAndOnlyThen) {
  gfx::Screen screen;
  TerminalPainter painter;
  screen.setCursor(12, 53, true);
  const std::string first = painter.update(screen, kFull);
  // The last 14 characters are the move, 8 long, and the sequence that shows the cursor, 6 long.
  EXPECT_EQ(first.substr(first.size() - 14), "\x1B[13;54H\x1B[?25h");
  EXPECT_EQ(painter.update(screen, kFull), "");
  screen.setCursor(12, 54, true);
  // The cursor is visible already, so only the move is sent.
  EXPECT_EQ(painter.update(screen, kFull), "\x1B[13;55H");
  screen.setCursor(12, 54, false);
  EXPECT_EQ(painter.update(screen, kFull), "\x1B[?25l");
}

TEST(TerminalPainter, ASmallTerminalShowsWhatFitsAndSaysWhatItNeeds) {
  gfx::Screen screen;
  screen.setCursor(0, 0, false);
  put(screen, 0, 0, std::string(80, 'x'), 0x07);
  put(screen, 20, 0, "hidden", 0x07);
  TerminalPainter painter;
  // Twenty lines reach down to row 19, so the text on row 20 is left out, and the row of 80 is cut
  // at 60.
  const std::string small = painter.update(screen, {20, 60});
  EXPECT_NE(small.find(std::string(60, 'x')), std::string::npos);
  EXPECT_EQ(small.find(std::string(61, 'x')), std::string::npos);
  EXPECT_EQ(small.find("hidden"), std::string::npos);
  EXPECT_NE(small.find("\x1B[0;97;41m terminal too small: the page needs 80 x 25 "), std::string::npos);
  // Back to full size, everything is drawn again and the note is gone.
  const std::string full = painter.update(screen, kFull);
  EXPECT_EQ(full.rfind("\x1B[0m\x1B[?25l\x1B[2J", 0), 0u);
  EXPECT_NE(full.find("hidden"), std::string::npos);
  EXPECT_EQ(full.find("too small"), std::string::npos);
}

}  // namespace
}  // namespace cascata::host
