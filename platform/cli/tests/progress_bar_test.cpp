/*
 * Pins down the text of the progress bar and the moments it is drawn. The static line() is checked
 * with plain numbers, and whole bars run either on a simulated clock and terminal or on the
 * captured standard error. Each bar is destroyed before its output is checked, because its end
 * writes as well.
 */
#include "platform/cli/progress_bar.hpp"

#include <gtest/gtest.h>

#include <string>

namespace cascata::cli {
namespace {

TEST(ProgressBar, LineShowsTheShareDoneAndTheTimeLeftOnceThereIsAnyToGoBy) {
  struct Case {
    std::int64_t done, total, elapsedUs;
    const char* expected;
  };
  // The 30 cells round down: 1 of 4 is 7.5, drawn as 7. The time left is the elapsed time times
  // the rest over the done, rounded up: 90.5 s * 1 / 3 = 30.2 s shows 0:31.
  const Case cases[] = {
      {0, 4, 0, "fotosom [..............................] 0%"},
      {1, 4, 100'000, "fotosom [#######.......................] 25%"},
      {1, 4, 20'000'000, "fotosom [#######.......................] 25%  1:00 left"},
      {3, 4, 90'500'000, "fotosom [######################........] 75%  0:31 left"},
      {4, 4, 90'000'000, "fotosom [##############################] 100%"},
      {9, 4, 1'000'000, "fotosom [##############################] 100%"},
      {0, 0, 0, "fotosom [..............................] 0%"},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgressBar::line("fotosom", c.done, c.total, c.elapsedUs), c.expected);
}

TEST(ProgressBar, RedrawsInPlaceAtMostTenTimesASecondAndClearsItsLineAtTheEnd) {
  std::string shown;
  std::int64_t nowUs = 0;
  {
    ProgressBar bar("x", 100, ProgressBar::Terminal{[&](std::string_view text) { shown += text; }, [&] { return nowUs; }});
    for (int step = 0; step < 100; ++step) {
      // The clock moves before each add, so the hundredth comes at exactly 1 s.
      nowUs += 10'000;
      bar.add(1);
    }
  }
  // The first draw, one each 100 ms of the second (the last of them at 100 %), and the clearing.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\r'), 1 + 10 + 2);
  EXPECT_NE(shown.find("100%"), std::string::npos);
  const std::string widest = ProgressBar::line("x", 99, 100, 990'000);
  // Blanks as wide as the widest line are needed, or the tail of a longer line would stay on the
  // terminal.
  EXPECT_EQ(shown.substr(shown.size() - widest.size() - 2), "\r" + std::string(widest.size(), ' ') + "\r");
}

TEST(ProgressBar, QuietOrNoTerminalShowsNothing) {
  // Under the test runner standard error is captured, not a terminal: nothing may reach it.
  ::testing::internal::CaptureStderr();
  for (bool quiet : {false, true}) {
    ProgressBar bar("x", 10, quiet);
    bar.add(10);
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace cascata::cli
