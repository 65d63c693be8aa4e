#include <gtest/gtest.h>

#include <vector>

#include "politon/sound_size.hpp"
#include "politon/tests/politon_fixture.hpp"
#include "politon/text_layout.hpp"

namespace cascata::politon {
namespace {

using testing::Drawing;
using testing::layOut;

struct RowCase {
  TextLines lines;
  std::int32_t rows;
};

TEST(ToneText, RowsFollowTheLengthsOfTheLines) {
  const std::string ten = "ABCDEFGHIJ";
  const RowCase cases[] = {
      {{ten, ten, ten}, 63},
      {{"A", "", ""}, 18},
      {{"AB", "", ""}, 19},
      {{"ABC", "", ""}, 16},
      {{"ABCDE", "", "WXYZ"}, 32},  // an empty line 2 adds nothing, not even its gap
      {{"ABCDE", "X", "WXYZ"}, 47},
      {{"ABCDE", "XY", ""}, 34},
      {{"AB", "CD", "E"}, 46},
      {{ten + "KL", ten + "M", ten + "NOP"}, 63},  // never more than ten characters a line
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.lines[0] + "|" + c.lines[1] + "|" + c.lines[2]);
    EXPECT_EQ(layOut(c.lines).rows, c.rows);
  }
}

TEST(ToneText, SoundSizesOfTheLargestAndTheSmallestText) {
  EXPECT_EQ(soundSamples(63), 252000);
  EXPECT_EQ(soundBytes(63), 504000);
  EXPECT_EQ(soundSamples(18), 72000);
  EXPECT_EQ(soundBytes(18), 144000);
  // Every block stored, the padded last one and the closing block of zeros.
  EXPECT_EQ(storeSizeKb(63), (252000 / 4096 + 2) * 8);
  EXPECT_EQ(storeSizeKb(18), (72000 / 4096 + 2) * 8);
  for (std::int32_t rows = 1; rows <= kMaxRows; ++rows) EXPECT_NE(soundSamples(rows) % kBlockSamples, 0) << rows;
}

TEST(ToneText, ReadBackTakesRowOneFromTheBottomAndColumnOneFromTheLeft) {
  Drawing drawing;
  gfx::Graphics& graphics = drawing.pc.graphics;
  graphics.putPixel(171, 92, 15);  // column 1, row 1
  graphics.putPixel(258, 30, 9);   // column 88, row 63
  graphics.putPixel(200, 60, 4);   // column 30, row 33
  graphics.putPixel(170, 92, 15);  // left of the picture
  graphics.putPixel(259, 92, 15);  // right of it
  graphics.putPixel(171, 93, 15);  // below it
  ToneMatrix matrix;
  readToneMatrix(graphics, 63, matrix);
  std::vector<std::tuple<int, int, int>> lit;
  for (int c = 0; c < ToneMatrix::kColumns; ++c)
    for (int r = 0; r < ToneMatrix::kRows; ++r)
      if (matrix.lit(c, r)) lit.emplace_back(c, r, matrix.at(c, r));
  EXPECT_EQ(lit, (std::vector<std::tuple<int, int, int>>{{1, 1, 15}, {30, 33, 4}, {88, 63, 9}}));
}

std::vector<int> litRowsOfColumns(const ToneMatrix& matrix, std::int32_t rows, int firstColumn, int lastColumn) {
  std::vector<int> lit;
  for (int r = 1; r <= rows; ++r)
    for (int c = firstColumn; c <= lastColumn; ++c)
      if (matrix.lit(c, r)) {
        lit.push_back(r);
        break;
      }
  return lit;
}

TEST(ToneText, TheMarkSoundsInEveryTextAndLeavesTheScreen) {
  const std::string ten = "ABCDEFGHIJ";
  for (const TextLines& lines : {TextLines{" ", "", ""}, TextLines{"I", "", ""}, TextLines{ten, ten, ten}}) {
    SCOPED_TRACE(lines[0]);
    Drawing drawing;
    ToneMatrix matrix;
    const std::int32_t rows = layOutToneText(drawing.pc.graphics, lines, matrix);
    const std::vector<int> markRows = litRowsOfColumns(matrix, rows, 85, 88);
    ASSERT_FALSE(markRows.empty());
    EXPECT_LE(markRows.front(), 2);  // in the first rows, the start of the sound
    for (int x = 250; x <= 262; ++x)
      for (int y = 80; y <= 93; ++y) EXPECT_EQ(drawing.pc.graphics.pixel(x, y), 0) << x << "," << y;
    EXPECT_EQ(drawing.pc.graphics.pixel(160, 60), 7);  // the frame
    EXPECT_EQ(drawing.pc.graphics.pixel(270, 20), 7);
  }
  // A blank line sounds the mark alone.
  const testing::LaidOut blank = layOut({" ", "", ""});
  EXPECT_TRUE(litRowsOfColumns(blank.matrix, blank.rows, 1, 84).empty());
}

// Runs of consecutive lit rows.
std::vector<std::pair<int, int>> runsOf(const std::vector<int>& rows) {
  std::vector<std::pair<int, int>> runs;
  for (int row : rows) {
    if (!runs.empty() && runs.back().second + 1 >= row)
      runs.back().second = row;
    else
      runs.emplace_back(row, row);
  }
  return runs;
}

TEST(ToneText, LineOneSoundsFirstAndLineThreeLast) {
  // The first character of every line stands in the same columns, one line above the other.
  const testing::LaidOut laidOut = layOut({"I", "I", "I"});
  ASSERT_EQ(laidOut.rows, 44);
  const auto runs = runsOf(litRowsOfColumns(laidOut.matrix, laidOut.rows, 1, 12));
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_LT(runs[0].second, runs[1].first);
  EXPECT_LT(runs[1].second, runs[2].first);
  EXPECT_LE(runs[2].second, 44);
}

}  // namespace
}  // namespace cascata::politon
