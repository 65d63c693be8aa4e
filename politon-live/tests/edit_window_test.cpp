/*
 * Types keys into the edit window and checks where the cursor lands, what is drawn and how many
 * rows would be sent. A bench draws the whole screen on a PC of its own, passes the keys on and
 * reads back the cursor, the text journal or the pixels. The text climbs: each of a line's ten
 * places is 9 pixels right of the one before and 1 higher, with line starts at y 206, 187 and 168.
 */
#include <gtest/gtest.h>

#include <string>

#include "politon-live/edit_window.hpp"
#include "politon-live/live_screen.hpp"
#include "politon-live/tests/live_fixture.hpp"
#include "platform/console/keyboard.hpp"

namespace cascata::live {
namespace {

using namespace con::keys;


struct EditBench {
  EditBench() { drawLiveScreen(drawing.pc.graphics, "credits"); }
  void keys(const std::string& typed) {
    for (char key : typed) edit.handleKey(static_cast<std::uint8_t>(key));
  }
  int colourCount(int colour) {
    int count = 0;
    for (int y = 157; y <= 224; ++y)
      for (int x = 387; x <= 497; ++x) count += drawing.pc.graphics.pixel(x, y) == colour;
    return count;
  }
  const gfx::JournalEntry& lastText() { return drawing.pc.graphics.journal().back(); }

  // Declared before edit, which is built on its graphics and is destroyed first.
  testing::Drawing drawing;
  EditWindow edit{drawing.pc.graphics};
};

struct Editing : ::testing::Test, EditBench {};

TEST_F(Editing, TheCursorFollowsTheKeysAsTheWindowIsLaidOut) {
  struct Case {
    const char* name;
    std::string keys;     // \r Enter, \b Backspace
    int extendedKey;      // after the keys, 0 for none
    int x, y, lineY;
  };
  const Case cases[] = {
      {"ten characters move to line 2", "ABCDEFGHIJ", 0, 397, 187, 187},
      {"line 3 keeps overwriting its tenth place", "\r\rABCDEFGHIJKL", 0, 478, 159, 168},
      {"Backspace at the start of line 2", "\r\b", 0, 478, 197, 206},
      {"Backspace at the start of line 1", "\b", 0, 397, 206, 206},
      {"Backspace inside a line", "AB\b", 0, 406, 205, 206},
      {"Enter on line 3 does nothing", "\r\r\r", 0, 397, 168, 168},
      {"Del from line 3", "\r\rABC", kDelete, 397, 206, 206},
      {"Up from line 1", "AB", kUp, 415, 185, 187},
      {"Down on line 1 does nothing", "", kDown, 397, 206, 206},
      {"Right stops at the tenth place", "ABCDEFGHI", kRight, 478, 197, 206},
  };
  for (const Case& c : cases) {
    // A new bench for each case, or the cursor would go on from where the case before left it.
    EditBench fresh;
    fresh.keys(c.keys);
    if (c.extendedKey != 0) fresh.edit.handleExtendedKey(static_cast<std::uint8_t>(c.extendedKey));
    const EditCursor& cursor = fresh.edit.cursor;
    EXPECT_EQ(cursor.CursorX, c.x) << c.name;
    EXPECT_EQ(cursor.CursorY, c.y) << c.name;
    EXPECT_EQ(cursor.LineY, c.lineY) << c.name;
    // Up after AB, for example: x 415 is (415 - 397) / 9 = 2 places in, so y is 187 - 2 = 185.
    EXPECT_EQ(cursor.CursorY, cursor.LineY - (cursor.CursorX - 397) / 9) << c.name;
  }
}

TEST_F(Editing, TypedCharactersRiseToTheRightInWhite) {
  keys("ABCDEFGHIJ");
  EXPECT_EQ(lastText().text, "J");
  // The character is drawn 1 pixel right of the cursor position it was typed at and 3 above: the
  // tenth place, (478, 197), gives (479, 194).
  EXPECT_EQ(lastText().x, 479);
  EXPECT_EQ(lastText().y, 194);
  EXPECT_EQ(lastText().colour, 15);
  keys("\r\r");
  keys("ABCDEFGHIJKL");
  EXPECT_EQ(lastText().text, "L");
  EXPECT_EQ(lastText().x, 479) << "the eleventh and twelfth overwrite the tenth";
  EXPECT_EQ(lastText().y, 156);
}

TEST_F(Editing, TheFirstCharacterClearsTheLabelAndBackspaceClearsItsCell) {
  ASSERT_GT(colourCount(10), 0);
  edit.handleExtendedKey(kUp);
  keys("W");
  EXPECT_EQ(colourCount(10), 0) << "wherever the cursor stood";
  EXPECT_GT(colourCount(15), 0);
  keys("\b\b");
  EXPECT_EQ(colourCount(15), 0) << "the cell of W is cleared";
}

TEST(RowsToSend, CountsTheRowsOfTheLinesWritten) {
  EXPECT_EQ(RowsToSend(206), 16) << "start of line 1";
  EXPECT_EQ(RowsToSend(187), 25) << "start of line 2";
  EXPECT_EQ(RowsToSend(168), 44) << "start of line 3";
  EXPECT_EQ(RowsToSend(159), 63) << "last place of line 3";
}

}  // namespace
}  // namespace cascata::live
