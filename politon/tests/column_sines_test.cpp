#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "politon/column_sines.hpp"
#include "politon/tone_tables.hpp"

namespace cascata::politon {
namespace {

// Every sine the program can ask for, 88 columns by 4000 samples, against std::sin's: the
// samples and files stay what they were only if not one of them differs in any bit.
TEST(ColumnSinesTest, EverySineOfEveryColumnIsTheDoubleStdSinGives) {
  const ToneTables tables = makeToneTables();
  for (ToneKernel kernel : kernelsOfThisProcessor()) {
    int differing = 0;
    for (int c = 1; c <= kToneColumns; ++c) {
      const ColumnSines sines(tables.toneStep[c], kernel);
      ASSERT_EQ(sines.kernel(), kernel);
      std::vector<double> values(kRowSamples);
      sines.fill(0, values);
      for (int n = 1; n <= kRowSamples; ++n) {
        const double expected = std::sin(n * static_cast<double>(tables.toneStep[c]));
        if (values[n - 1] != expected && ++differing <= 5)
          ADD_FAILURE() << "kernel " << static_cast<int>(kernel) << ", column " << c << ", n " << n << ": "
                        << values[n - 1] << " instead of " << expected;
      }
    }
    EXPECT_EQ(differing, 0) << "kernel " << static_cast<int>(kernel);
  }
}

// A stretch from the middle of the row is the same as that part of the whole row.
TEST(ColumnSinesTest, AStretchIsThatPartOfTheRow) {
  const ToneTables tables = makeToneTables();
  for (ToneKernel kernel : kernelsOfThisProcessor()) {
    const ColumnSines sines(tables.toneStep[40], kernel);
    std::vector<double> row(kRowSamples), stretch(3 * kSineBlockSamples);
    sines.fill(0, row);
    sines.fill(17 * kSineBlockSamples, stretch);
    for (std::size_t i = 0; i < stretch.size(); ++i) EXPECT_EQ(stretch[i], row[17 * kSineBlockSamples + i]) << i;
  }
}

}  // namespace
}  // namespace cascata::politon
