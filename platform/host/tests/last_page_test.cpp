/*
 * Checks the text a program's last page leaves behind, plain or with ANSI colours.
 */
#include "platform/host/last_page.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace cascata::host {
namespace {

// Writes from column 0 and leaves the rest of the row alone, so a second call overwrites only the
// start.
void put(gfx::Screen& screen, int row, std::string_view text, std::uint8_t attribute = 0x07) {
  for (std::size_t i = 0; i < text.size(); ++i)
    screen.cell(row, static_cast<int>(i)) = {static_cast<std::uint8_t>(text[i]), attribute};
}

TEST(LastPage, TheLinesAsLeftWithoutTrailingBlanksOrEmptyLines) {
  gfx::Screen screen;
  put(screen, 0, "Memoria insuficiente:    ");
  put(screen, 2, "  necessario 504000 bytes, livre 300000");
  put(screen, 3, "Cora\x87\xC6o");
  EXPECT_EQ(lastPageText(screen, false),
            "Memoria insuficiente:\n\n  necessario 504000 bytes, livre 300000\nCora\xC3\xA7\xC3\xA3o\n");
  EXPECT_EQ(lastPageText(gfx::Screen{}, false), "") << "a page never written leaves nothing";
}

TEST(LastPage, ColoursOnATerminalWhereTheyDifferFromTheNormalOnes) {
  gfx::Screen screen;
  put(screen, 0, "73 de PX0AAA !", 0x0E);
  put(screen, 1, "ok");
  // Replaces the o of "ok", so the row reads "!k": one cell in 97;41, then a reset before the
  // plain k.
  put(screen, 1, "!", 0x4F);
  EXPECT_EQ(lastPageText(screen, true), "\x1b[0;93;40m73 de PX0AAA !\x1b[0m\n\x1b[0;97;41m!\x1b[0mk\n");
}

}  // namespace
}  // namespace cascata::host
