#include <gtest/gtest.h>

#include <string>

#include "tools/fontgen/font_format_error.hpp"
#include "tools/fontgen/hershey.hpp"

namespace cascata::fontgen {
namespace {

using Stroke = std::vector<std::pair<int, int>>;

std::vector<Stroke> strokesOf(const HersheyGlyph& glyph) {
  std::vector<Stroke> strokes;
  for (const auto& stroke : glyph.strokes) {
    strokes.emplace_back();
    for (const HersheyPoint& p : stroke) strokes.back().emplace_back(p.x, p.y);
  }
  return strokes;
}

TEST(HersheyFont, ARecordGivesTheCellAndThePenDownStrokes) {
  // An exclamation mark: a stem, the pen lifted, a dot drawn as a small loop.
  const auto glyphs = parseJhf("  714  9MWRFRT RRYQZR[SZRY\n");
  ASSERT_EQ(glyphs.size(), 1u);
  EXPECT_EQ(glyphs[0].number, 714);
  EXPECT_EQ(glyphs[0].left, -5);
  EXPECT_EQ(glyphs[0].right, 5);
  EXPECT_EQ(strokesOf(glyphs[0]), (std::vector<Stroke>{{{0, -12}, {0, 2}}, {{0, 7}, {-1, 8}, {0, 9}, {1, 8}, {0, 7}}}));
}

TEST(HersheyFont, RecordsMayContinueOnTheNextLineAndEndInCarriageReturns) {
  const std::string whole = "  714  9MWRFRT RRYQZR[SZRY\n  699  1JZ\n";
  const std::string wrapped = "  714  9MWRFRT RR\r\nYQZR[SZRY\r\n\r\n  699  1JZ\r\n";
  const auto expected = parseJhf(whole), got = parseJhf(wrapped);
  ASSERT_EQ(got.size(), 2u);
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].number, expected[i].number);
    EXPECT_EQ(got[i].left, expected[i].left);
    EXPECT_EQ(strokesOf(got[i]), strokesOf(expected[i]));
  }
  EXPECT_TRUE(got[1].strokes.empty());
}

TEST(HersheyFont, MalformedRecordsAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {"  714  9MWRFRT RRYQZR[S\n", "line 1"},        // cut short at the end of the file
      {"  699  1JZ\n  7x4  2MWRF\n", "line 2"},       // number field not a number
      {"  699  1JZ\n  714\n", "line 2"},              // no count
      {"  699  0JZ\n", "line 1"},                     // no cell edges
      {"  699  1JZ\n  700  2MWR\x01\n", "line 2"},    // coordinate outside the printable range
      {"  699  1JZQQ\n", "line 1"},                   // more pairs than counted
  };
  for (const Case& c : cases) {
    try {
      parseJhf(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const FontFormatError& error) {
      EXPECT_NE(std::string(error.what()).find(c.line), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace cascata::fontgen
