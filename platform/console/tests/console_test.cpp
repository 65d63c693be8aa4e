/*
 * Drives a Console with keys pushed in advance and checks what it returns, what lands on the text
 * page and where the cursor ends. The virtual clock lets the tests check the passing of time
 * without really waiting.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/console/console.hpp"
#include "platform/runtime/runtime.hpp"

namespace cascata::con {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void type(const std::string& keys) {
    for (char key : keys) keyboard.push(static_cast<std::uint8_t>(key));
  }
  std::string row(int number) const {
    std::string text;
    for (int column = 0; column < gfx::Screen::kTextColumns; ++column)
      text += static_cast<char>(screen.cell(number - 1, column).character);
    // On a blank row npos + 1 wraps to 0, which gives an empty string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }

  rt::Runtime runtime{"test", std::make_unique<rt::VirtualClock>()};
  gfx::Screen screen;
  Keyboard keyboard;
  // Console keeps references to the three members above, so it must be declared after them.
  Console console{screen, keyboard, runtime};
};

TEST_F(ConsoleTest, ExtendedKeysArriveAsZeroThenTheirScanCode) {
  keyboard.pushExtended(keys::kHome);
  keyboard.push('a');
  EXPECT_TRUE(console.keyPressed());
  EXPECT_EQ(console.readKey(), 0);
  EXPECT_EQ(console.readKey(), keys::kHome);
  EXPECT_EQ(console.readKey(), 'a');
  EXPECT_FALSE(console.keyPressed());
  // Only the last poll found the buffer empty; the earlier calls returned at once and took no
  // time.
  EXPECT_EQ(runtime.clock().nowUs(), 1000) << "an empty poll lets a millisecond pass";
}

TEST_F(ConsoleTest, LineInputEchoesHonoursBackspaceAndKeepsTheGivenLength) {
  struct Case {
    std::string keys;
    std::size_t keep;
    std::string kept;
    std::string echoed;
  };
  // Surplus Backspaces must not eat into the prompt, and Esc is dropped without ending the line.
  // The literal with Esc is split because a 'b' directly after \x1b would be read as another hex
  // digit.
  const Case cases[] = {
      {"FOTO1\r", 8, "FOTO1", "FOTO1"},
      {"ABCDEFGHIJK\r", 8, "ABCDEFGH", "ABCDEFGHIJK"},
      {"CQ CQX\bY\r", 10, "CQ CQY", "CQ CQY"},
      {"\b\bAB\b\b\bC\r", 10, "C", "C"},
      {"\r", 8, "", ""},
      {"a\x1b" "b\r", 8, "ab", "ab"},
  };
  for (const Case& c : cases) {
    console.clearScreen();
    console.write("> ");
    type(c.keys);
    EXPECT_EQ(console.readLine(c.keep), c.kept) << c.keys;
    std::string shown = "> " + c.echoed;
    // row() trims trailing blanks, so the expected text is trimmed too: an empty entry leaves ">"
    // and not "> ".
    EXPECT_EQ(row(1), shown.substr(0, shown.find_last_not_of(' ') + 1)) << c.keys;
    EXPECT_EQ(console.cursorRow(), 2);
  }
}

TEST_F(ConsoleTest, ExtendedKeysDoNotEditALine) {
  keyboard.push('x');
  // The scan code of Left is 75, the code of 'K', so a reader that skipped only the 0 would return
  // "xKy".
  keyboard.pushExtended(keys::kLeft);
  type("y\r");
  EXPECT_EQ(console.readLine(8), "xy");
}

TEST_F(ConsoleTest, WholeNumberInputAsksAgainOnAnythingElse) {
  console.setCursor(13, 16);
  console.write("Entre: ");
  // Four entries are refused, "abc", "1x", the empty one and "+-5", and each is wiped before the
  // next is typed in its place. The accepted one keeps its leading blank on the screen, hence two
  // blanks before 0042.
  type("abc\r1x\r\r+-5\r 0042 \r");
  EXPECT_EQ(console.readNumber(false), 42);
  EXPECT_EQ(console.cursorRow(), 13) << "the cursor stays on the line";
  EXPECT_EQ(row(13), std::string(15, ' ') + "Entre:  0042");
  struct Case {
    const char* text;
    bool valid;
    long value;
  };
  const Case cases[] = {{"0", true, 0},    {"-3", true, -3}, {"+7", true, 7}, {"", false, 0},
                        {"1 2", false, 0}, {"--1", false, 0}, {"+-5", false, 0}, {"9x", false, 0}};
  for (const Case& c : cases) {
    auto parsed = parseWholeNumber(c.text);
    EXPECT_EQ(parsed.has_value(), c.valid) << c.text;
    if (c.valid) {
      EXPECT_EQ(*parsed, c.value) << c.text;
    }
  }
}

TEST_F(ConsoleTest, TextTakesTheColoursPlacementAndScrollsAtTheBottom) {
  console.setTextColour(14);
  console.setTextBackground(1);
  console.clearScreen();
  EXPECT_EQ(screen.cell(24, 79).attribute, 0x1E) << "clearing fills with the current colours";
  console.setCursor(1, 15);
  console.write("Testador");
  EXPECT_EQ(screen.cell(0, 14).character, 'T');
  EXPECT_EQ(screen.cell(0, 14).attribute, 0x1E);
  console.normalAttribute();
  console.setCursor(5, 23);
  console.writeNumber(2);
  console.writeNumber(-1);
  // Each number is followed by a blank, and 2 also has one in front in place of a sign; row()
  // trims the last one.
  EXPECT_EQ(row(5), std::string(22, ' ') + " 2 -1");

  console.clearScreen();
  for (int line = 1; line <= 26; ++line) console.writeLine("line " + std::to_string(line));
  EXPECT_EQ(row(1), "line 3");
  EXPECT_EQ(row(24), "line 26");
  EXPECT_EQ(console.cursorRow(), 25);
}

}  // namespace
}  // namespace cascata::con
