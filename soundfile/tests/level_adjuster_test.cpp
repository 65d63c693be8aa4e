#include "soundfile/level_adjuster.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace cascata::soundfile {
namespace {

TEST(ToSampleTest, RoundsTiesToEvenInBothSignsAndClipsAtFullScale) {
  struct Case {
    double scaled;
    std::int16_t sample;
  };
  for (Case c :
       {Case{2.5, 2}, Case{-2.5, -2}, Case{3.5, 4}, Case{-3.5, -4}, Case{0.49, 0}, Case{-0.5, 0}, Case{32767.4, 32767},
        Case{40000, 32767}, Case{-32768.4, -32768}, Case{-32769, -32768}, Case{-1e9, -32768}})
    EXPECT_EQ(toSample(c.scaled), c.sample) << c.scaled;
}

TEST(LevelAdjusterTest, TheLargestPositiveRawValueBecomesExactly32000) {
  // Peaks chosen so that 32000 / P is inexact in single precision.
  for (int peak : {1, 3, 7, 255, 12345, 40800}) {
    const std::vector<int> raw = {-peak / 2, peak / 3, peak, -peak, 0, peak - 1};
    LevelAdjuster level;
    for (int value : raw) level.observe(value);
    EXPECT_EQ(level.peak(), peak);
    EXPECT_EQ(level.gain(), 32000.0f / static_cast<float>(peak));
    EXPECT_EQ(level.scale(peak), 32000) << peak;
    EXPECT_EQ(level.scale(-peak), -32000) << peak;
    EXPECT_EQ(level.scale(0), 0);
  }
}

TEST(LevelAdjusterTest, OnlyPositiveValuesSetTheLevel) {
  LevelAdjuster level;
  level.observe(-30000);
  level.observe(0);
  EXPECT_FALSE(level.hasLevel());
  EXPECT_EQ(level.gain(), 0.0f);
  level.observe(100);
  level.observe(-30000);
  EXPECT_EQ(level.peak(), 100);
  // A trough far below the peak is clipped to full scale, not wrapped to a loud positive value.
  EXPECT_EQ(level.scale(-30000), -32768);
}

TEST(LevelAdjusterTest, ScaledHalfwayProductsGoToTheEvenNeighbour) {
  LevelAdjuster level;
  level.observe(64000);  // G = 0.5 exactly
  EXPECT_EQ(level.scale(5), 2);
  EXPECT_EQ(level.scale(-5), -2);
  EXPECT_EQ(level.scale(7), 4);
  EXPECT_EQ(level.scale(-7), -4);
}

}  // namespace
}  // namespace cascata::soundfile
