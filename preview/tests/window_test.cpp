#include "preview/waterfall_window.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "preview/arrival_clock.hpp"
#include "preview/tests/preview_fixture.hpp"

namespace cascata::preview {
namespace {

using namespace testing;

TEST(ArrivalClock, RowsComeInAtTheirTimeAndAPauseHoldsThem) {
  // 10 rows a second at twice real time, from 1000 ms on: a row every 50 ms.
  ArrivalClock clock(10, 2, 30, 1000);
  struct Step {
    std::uint64_t nowMs;
    bool togglePause;
    int rows;
    std::uint64_t untilNextMs;
  };
  const Step steps[] = {
      {500, false, 0, 50},      // before the start
      {1000, false, 0, 50},
      {1049, false, 0, 1},
      {1050, false, 1, 50},
      {1260, false, 5, 40},
      {1300, true, 6, 0},       // paused at 6 rows
      {5000, false, 6, 0},
      {5000, true, 6, 50},      // and on again: what came in while paused does not count
      {5110, false, 8, 40},
      {9000, false, 30, 0},     // the whole sound, and no more
  };
  for (const Step& step : steps) {
    if (step.togglePause) clock.togglePause(step.nowMs);
    EXPECT_EQ(clock.rowsAt(step.nowMs), step.rows) << step.nowMs;
    EXPECT_EQ(clock.msUntilNextRow(step.nowMs), step.untilNextMs) << step.nowMs;
  }
  EXPECT_TRUE(clock.complete(9000));
}

// The window scrolls the sound in, newest on top, and shows all of it in the end. ctest runs
// this under a virtual X server where the session has none.
TEST(WaterfallWindow, ScrollsTheSoundInNewestOnTop) {
  const Sound sound = soundOf(11025, 2.0, [](std::size_t n) {
    return n < 11025 ? sine(1000, 8000, n, 11025) : sine(2000, 8000, n, 11025);
  });
  const Waterfall waterfall = computeWaterfall(sound, {});
  const PictureLayout layout = layoutFor(waterfall.view.columns, waterfall.rows);
  int firstRows = -1, lastRows = -1;
  bool upright = false;
  WindowRun run{"preview test", 4, [&](const Picture& picture, int arrived) {
                  if (firstRows < 0) firstRows = arrived;
                  EXPECT_GE(arrived, lastRows);
                  lastRows = arrived;
                  if (arrived < waterfall.rows) return true;
                  // 2000 Hz at the top, 1000 Hz at the bottom.
                  const int x1000 = layout.plotLeft + 200, x2000 = layout.plotLeft + 400;
                  const int top = layout.plotTop + 2, bottom = layout.plotTop + waterfall.rows - 3;
                  upright = picture.at(x2000, top).g > 200 && picture.at(x1000, bottom).g > 200 &&
                            picture.at(x1000, top).g < 100 && picture.at(x2000, bottom).g < 100;
                  return false;
                }};
  std::string error;
  const bool opened = showWaterfallWindow(waterfall, *paletteNamed("viridis"), levelScaleFor(waterfall, 50), run, error);
  if (!opened) {
    if (std::getenv("CASCATA_TEST_NEEDS_DISPLAY")) FAIL() << error;
    GTEST_SKIP() << error;
  }
  EXPECT_EQ(lastRows, waterfall.rows);
  EXPECT_LT(firstRows, waterfall.rows / 2) << "the sound comes in over time rather than all at once";
  EXPECT_TRUE(upright);
}

}  // namespace
}  // namespace cascata::preview
