#include <gtest/gtest.h>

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
  const ToneTables tables = makeToneTables();
  std::vector<double> sines(kToneColumns * kRowSamples);
  for (int c = 1; c <= kToneColumns; ++c) {
    const ColumnSines column(tables, c, kernel);
    EXPECT_EQ(column.kernel(), kernel);
    column.fill(0, std::span(sines).subspan((c - 1) * kRowSamples, kRowSamples));
  }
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

// A stretch from the middle of the row (column 4, n = 1281..1440, where n = 1309 is one of
// the C library's neighbours) is the same as that part of the whole row.
TEST(ColumnSinesTest, AStretchIsThatPartOfTheRow) {
  const ToneTables tables = makeToneTables();
  for (ToneKernel kernel : kernelsOfThisProcessor()) {
    const ColumnSines sines(tables, 4, kernel);
    std::vector<double> row(kRowSamples), stretch(2 * kSineBlockSamples);
    sines.fill(0, row);
    sines.fill(16 * kSineBlockSamples, stretch);
    for (std::size_t i = 0; i < stretch.size(); ++i) EXPECT_EQ(stretch[i], row[16 * kSineBlockSamples + i]) << i;
  }
}

}  // namespace
}  // namespace cascata::politon
