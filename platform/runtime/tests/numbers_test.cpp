/*
 * Checks roundHalfEven against a written table and against std::nearbyint, and Random for its
 * range and for repeating from a seed. The inputs come from fixed lists, loops and seeds, so a
 * failure comes back on the next run.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <random>

#include "platform/runtime/random.hpp"
#include "platform/runtime/rounding.hpp"

namespace cascata::rt {
namespace {

TEST(RoundHalfEven, TiesGoToTheEvenNeighbourInBothSigns) {
  struct Case {
    double value;
    std::int64_t rounded;
  };
  // Ties go to the even side: 1.5 and 2.5 both give 2. From 2^52 = 4503599627370496 on, a double
  // has no fraction, so the last two entries must come back unchanged.
  const Case cases[] = {{0.5, 0},     {1.5, 2},     {2.5, 2},   {-0.5, 0},  {-1.5, -2},      {-2.5, -2},
                        {2.4999, 2},  {2.5001, 3},  {-2.4999, -2}, {-2.5001, -3}, {32000.0, 32000}, {-32768.5, -32768},
                        {-32767.5, -32768}, {1e12 + 0.5, 1000000000000}, {-0.0, 0}, {-0.25, 0}, {-1.0, -1},
                        {-3.75, -4}, {4503599627370497.0, 4503599627370497}, {-9007199254740994.0, -9007199254740994}};
  for (const Case& c : cases) EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
}

// The hardware's own ties-to-even rounding, in the default mode, as the reference: quarters
// and eighths around zero, and values of every size from a fixed stream.
TEST(RoundHalfEven, AgreesWithTheProcessorsRoundingToNearest) {
  ASSERT_EQ(std::fegetround(), FE_TONEAREST);
  // Covers -10000 to 10000 in steps of 0.125; the ties are the values ending in .5, such as 4 / 8.
  for (int eighths = -80000; eighths <= 80000; ++eighths) {
    const double value = eighths / 8.0;
    ASSERT_EQ(roundHalfEven(value), static_cast<std::int64_t>(std::nearbyint(value))) << value;
  }
  std::mt19937_64 stream(11);
  for (int i = 0; i < 100000; ++i) {
    // 53 random bits over 2^53, less 0.5, lie in [-0.5, 0.5); scaling by at most 2^61 keeps the
    // size within 2^60, which fits std::int64_t.
    const double value = std::ldexp(static_cast<double>(stream() >> 11) / (1ull << 53) - 0.5, static_cast<int>(stream() % 62));
    ASSERT_EQ(roundHalfEven(value), static_cast<std::int64_t>(std::nearbyint(value))) << value;
  }
}

TEST(Random, GivesNumbersInTheHalfOpenUnitIntervalAndRepeatsFromASeed) {
  Random first(1234), second(1234);
  double lowest = 1, highest = 0;
  for (int i = 0; i < 10000; ++i) {
    double value = first.next();
    ASSERT_GE(value, 0.0);
    ASSERT_LT(value, 1.0);
    ASSERT_EQ(value, second.next());
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  // A generator stuck in the middle of the interval would pass the range checks above; these two
  // ask for values near both ends.
  EXPECT_LT(lowest, 0.01);
  EXPECT_GT(highest, 0.99);
}

}  // namespace
}  // namespace cascata::rt
