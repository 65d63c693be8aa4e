/*
 * Checks the language of the headless scripts: keyBytesForName turns a key name into the bytes a
 * program reads, and parseScript turns a text into commands or into an error. The parsed commands
 * are looked at directly and no program is run. An empty error stands for success, so it is
 * checked before the commands are used.
 */
#include <gtest/gtest.h>

#include "platform/host/headless/script.hpp"

namespace cascata::host {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ScriptKeys, NamedKeysGiveTheirDosBytes) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  // A single character stands for itself, in the case given. Longer names must match exactly:
  // enter in small letters, ab, the empty name and F11 are unknown and give no bytes.
  const Case cases[] = {{"Enter", {13}},     {"Esc", {27}},       {"Backspace", {8}},  {"Tab", {9}},
                        {"Space", {32}},     {"Up", {0, 72}},     {"Down", {0, 80}},   {"Left", {0, 75}},
                        {"Right", {0, 77}},  {"Home", {0, 71}},   {"End", {0, 79}},    {"Del", {0, 83}},
                        {"Ins", {0, 82}},    {"PgUp", {0, 73}},   {"PgDn", {0, 81}},   {"F1", {0, 59}},
                        {"F10", {0, 68}},    {"m", {'m'}},        {"M", {'M'}},        {"1", {'1'}},
                        {"F11", {}},         {"enter", {}},       {"ab", {}},          {"", {}}};
  for (const Case& c : cases) EXPECT_EQ(keyBytesForName(c.name), c.bytes) << c.name;
}

TEST(ScriptParsing, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
  ParsedScript parsed = parseScript(
      "# a run\n"
      "\n"
      "key F10\n"
      "type CQ de  PX0AAA \n"
      "mouse 100 200\r\n"
      "press left\n"
      "release right\n"
      "click left 20 30\n"
      "wait 1500\n"
      "shot out/screen.png\n"
      "text journal.txt\n"
      "page page.txt\n");
  ASSERT_EQ(parsed.error, "");
  using Kind = ScriptCommand::Kind;
  const auto& c = parsed.commands;
  // Twelve lines less the comment and the blank one. ASSERT stops the test here if the number is
  // wrong, since the checks below index the list.
  ASSERT_EQ(c.size(), 10u);
  EXPECT_EQ(c[0].keys, (Bytes{0, 68}));
  EXPECT_EQ(c[1].kind, Kind::Keys);
  // Everything after the first blank is typed as it stands, with the double blank and the one at
  // the end.
  EXPECT_EQ(std::string(c[1].keys.begin(), c[1].keys.end()), "CQ de  PX0AAA ");
  EXPECT_EQ(c[2].kind, Kind::Mouse);
  // This line of the script ends in CR LF, and the CR must not spoil the last number.
  EXPECT_EQ(c[2].x, 100);
  EXPECT_EQ(c[2].y, 200);
  EXPECT_EQ(c[3].kind, Kind::Press);
  EXPECT_EQ(c[4].kind, Kind::Release);
  EXPECT_EQ(c[4].button, con::MouseButton::Right);
  EXPECT_EQ(c[5].kind, Kind::Click);
  EXPECT_EQ(c[5].x, 20);
  EXPECT_EQ(c[6].waitMs, 1500);
  EXPECT_EQ(c[7].path, "out/screen.png");
  EXPECT_EQ(c[8].kind, Kind::Text);
  EXPECT_EQ(c[9].kind, Kind::Page);
  EXPECT_EQ(c[9].lineNumber, 12);
  // Typed text is UTF-8; the program gets the code page 850 bytes of its accented letters.
  EXPECT_EQ(parseScript("type S\xC3\xA3o Jos\xC3\xA9\n").commands.at(0).keys,
            (Bytes{'S', 0xC6, 'o', ' ', 'J', 'o', 's', 0x82}));
}

TEST(ScriptParsing, AMistakeNamesItsLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  // A message gives the line number, the reason and the line itself. The first case has a good
  // line ahead of the bad one, to show that the number is counted and not fixed at 1.
  const Case cases[] = {
      {"key Enter\nkey Return\n", "script line 2: unknown key: key Return"},
      {"jump 3\n", "script line 1: unknown command: jump 3"},
      {"mouse 10\n", "script line 1: expected mouse X Y: mouse 10"},
      {"press middle\n", "script line 1: expected left or right: press middle"},
      {"click left 1\n", "script line 1: expected click BUTTON X Y: click left 1"},
      {"wait -5\n", "script line 1: expected wait MS: wait -5"},
      {"shot\n", "script line 1: expected a file name: shot"},
  };
  for (const Case& c : cases) EXPECT_EQ(parseScript(c.script).error, c.error) << c.script;
}

}  // namespace
}  // namespace cascata::host
