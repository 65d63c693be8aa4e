/*
 * Runs words and whole texts through the two parsers and compares either the three code page 850
 * lines or the exact refusal. The first test walks a table of cases; the second feeds text with a
 * byte order mark, CRLF and a blank line. Both read the result with std::get, which throws on the
 * wrong alternative, so an unexpected refusal or acceptance fails the test.
 */
#include "politon/text_command.hpp"

#include <gtest/gtest.h>

namespace cascata::politon {
namespace {

TEST(TextCommand, WordsBecomeTheLinesOfTheScreensOrOneLineSaysWhy) {
  struct Case {
    std::vector<std::string> words;
    TextLines lines;
    // Empty when the words must be accepted; only then is lines compared.
    std::string refusal;
  };
  const Case cases[] = {
      {{"CQ CQ", "de PX0AAA", "K"}, {"CQ CQ", "de PX0AAA", "K"}, ""},
      {{"AB", "", "73 \xc3\xa7" "a"}, {"AB", "", "73 \x87" "a"}, ""},  // ç is 87h in code page 850
      {{"0123456789"}, {"0123456789", "", ""}, ""},
      {{"01234567890"}, {}, "line 1 \"01234567890\" has 11 characters; a line holds 10"},
      {{"", "de PX0AAA"}, {}, "line 1 is empty: the sound begins with it"},
      {{"CQ", "\xe2\x82\xac"}, {}, "line 2 \"\xe2\x82\xac\" holds a character the programs' code page 850 lacks"},
      {{"CQ", "a\tb"}, {}, "line 2 \"a\tb\" holds a character the programs' code page 850 lacks"},
      {{}, {}, "give one to three lines of text (0 given)"},
  };
  for (const Case& c : cases) {
    const auto result = linesOfWords(c.words);
    if (c.refusal.empty())
      EXPECT_EQ(std::get<TextLines>(result), c.lines);
    else
      EXPECT_EQ(std::get<std::string>(result), c.refusal);
  }
}

TEST(TextCommand, ATextFileGivesUpToThreeLines) {
  EXPECT_EQ(std::get<TextLines>(linesOfText("\xEF\xBB\xBF" "CQ CQ\r\nde PX0AAA\r\nK\r\n")), (TextLines{"CQ CQ", "de PX0AAA", "K"}));
  EXPECT_EQ(std::get<TextLines>(linesOfText("CQ\n\nK")), (TextLines{"CQ", "", "K"}));
  EXPECT_EQ(std::get<std::string>(linesOfText("a\nb\nc\nd\n")), "it holds 4 lines; the sound takes three at most");
}

}  // namespace
}  // namespace cascata::politon
