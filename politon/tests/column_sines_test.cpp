#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "politon/column_sines.hpp"
#include "politon/tone_tables.hpp"
#include "tests/support/checksum.hpp"

namespace cascata::politon {
namespace {

// Every sine the program can ask for, column 1 to 88, n = 1 to 4000, in that order.
std::vector<double> everySine(ToneKernel kernel) {
  std::vector<int> columns(kToneColumns);
  for (int c = 1; c <= kToneColumns; ++c) columns[c - 1] = c;
  const ColumnSines all(makeToneTables(), columns, kernel);
  EXPECT_EQ(all.kernel(), kernel);
  std::vector<double> sines(kToneColumns * kRowSamples);
  for (int c = 1; c <= kToneColumns; ++c)
    all.fill(c - 1, 0, std::span(sines).subspan((c - 1) * kRowSamples, kRowSamples));
  return sines;
}

// The samples and files stay what they were only if not one sine differs in any bit from
// what glibc's std::sin gave: on every system, the values as a whole hash to what they hash
// to there, and where the C library is glibc, each is compared with std::sin itself.
TEST(ColumnSinesTest, EverySineOfEveryColumnIsTheDoubleGlibcsStdSinGives) {
  for (ToneKernel kernel : kernelsOfThisProcessor()) {
    const std::vector<double> sines = everySine(kernel);
    std::vector<std::uint8_t> bytes(sines.size() * sizeof(double));
    std::memcpy(bytes.data(), sines.data(), bytes.size());
    EXPECT_EQ(test_support::checksum(bytes), 15196346279072351722u) << "kernel " << static_cast<int>(kernel);
#ifdef __GLIBC__
    const ToneTables tables = makeToneTables();
    int differing = 0;
    for (int c = 1; c <= kToneColumns; ++c)
      for (int n = 1; n <= kRowSamples; ++n) {
        const double expected = std::sin(n * static_cast<double>(tables.toneStep[c]));
        const double value = sines[(c - 1) * kRowSamples + n - 1];
        if (value != expected && ++differing <= 5)
          ADD_FAILURE() << "kernel " << static_cast<int>(kernel) << ", column " << c << ", n " << n << ": "
                        << std::hexfloat << value << " instead of " << expected;
      }
    EXPECT_EQ(differing, 0) << "kernel " << static_cast<int>(kernel);
#endif
  }
}

// A few columns, not four to a lane, each the same as among all 88; a stretch from the
// middle of the row (column 4, n = 1281..1440, where n = 1309 is one of the C library's
// neighbours) is that part of the whole row.
TEST(ColumnSinesTest, AnyColumnsAndAnyStretchGiveTheSameSines) {
  const std::vector<int> columns = {4, 17, 88, 1, 50};
  for (ToneKernel kernel : kernelsOfThisProcessor()) {
    const std::vector<double> all = everySine(kernel);
    const ColumnSines some(makeToneTables(), columns, kernel);
    std::vector<double> row(kRowSamples), stretch(2 * kSineBlockSamples);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      some.fill(i, 0, row);
      EXPECT_TRUE(std::equal(row.begin(), row.end(), all.begin() + (columns[i] - 1) * kRowSamples)) << columns[i];
    }
    some.fill(0, 16 * kSineBlockSamples, stretch);
    for (std::size_t i = 0; i < stretch.size(); ++i) EXPECT_EQ(stretch[i], all[3 * kRowSamples + 1280 + i]) << i;
  }
}

}  // namespace
}  // namespace cascata::politon
