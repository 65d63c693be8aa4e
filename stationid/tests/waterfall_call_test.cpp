#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "stationid/waterfall_call.hpp"
#include "tests/support/tone_measure.hpp"

namespace cascata::stationid {
namespace {

constexpr double columnHz(int column) { return 1000 + column * 1400.0 / 87; }

int lowestLitRow(const std::vector<std::vector<bool>>& rows, int firstColumn, int lastColumn) {
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int c = firstColumn; c <= lastColumn; ++c)
      if (rows[r][static_cast<std::size_t>(c)]) return static_cast<int>(r);
  return -1;
}

// politon's one line: a character every 9 columns, each one row higher than the one before.
TEST(WaterfallCall, CharactersRiseOneRowEachOnTheirOwnColumns) {
  const auto rows = waterfallRows("HHHH");
  ASSERT_EQ(rows.size(), 13u + 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const int lowest = lowestLitRow(rows, 9 * i, 9 * i + 8);
    ASSERT_GE(lowest, 0);
    if (i > 0) {
      EXPECT_EQ(lowest, lowestLitRow(rows, 9 * (i - 1), 9 * (i - 1) + 8) + 1);
    }
  }
  EXPECT_EQ(lowestLitRow(rows, 36, 87), -1);
  // Short calls get politon's extra rows, long ones are cut to a line.
  EXPECT_EQ(waterfallRows("K1").size(), 13u + 2 + 4);
  EXPECT_EQ(waterfallRows("PY2XYZ/P/QRP"), waterfallRows("PY2XYZ/P/Q"));
}

// Read as a receiving waterfall would: in the middle of each row, every lit column sounds and
// every dark one is quiet.
TEST(WaterfallCall, EachRowSoundsItsLitColumnsAndNothingElse) {
  for (int rateHz : {8000, 11025, 48000}) {
    SCOPED_TRACE(rateHz);
    const auto rows = waterfallRows("PY2XYZ");
    const std::vector<std::int16_t> sound = waterfallSound("PY2XYZ", rateHz);
    const auto rowSamples = static_cast<std::size_t>(std::lround(4000.0 * rateHz / 11025));
    ASSERT_EQ(sound.size(), rows.size() * rowSamples);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const std::span<const std::int16_t> middle(sound.data() + r * rowSamples + rowSamples / 4, rowSamples / 2);
      for (int c = 0; c < 88; ++c) {
        const double amplitude = test_support::measureTone(middle, columnHz(c), rateHz).amplitude();
        if (rows[r][static_cast<std::size_t>(c)])
          EXPECT_GT(amplitude, 300) << "row " << r << " column " << c;
        else
          EXPECT_LT(amplitude, 100) << "row " << r << " column " << c;
      }
    }
  }
}

}  // namespace
}  // namespace cascata::stationid
