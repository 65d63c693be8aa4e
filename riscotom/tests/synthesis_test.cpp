/*
 * Checks the sound made from a canvas by its samples: how many there are, how loud they get and
 * which frequencies they hold. The fixture gives a test one runtime, one screen and one set of
 * tone tables, and generate runs the measuring pass and then the writing pass over them.
 * Amplitudes are read from the part of a row between its rise and its fall.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/pc.hpp"
#include "riscotom/canvas_sound.hpp"
#include "riscotom/palette.hpp"
#include "riscotom/tone_tables.hpp"
#include "tests/support/tone_measure.hpp"

namespace cascata::riscotom {
namespace {

constexpr double kRateHz = 11025;

struct SynthesisTest : ::testing::Test {
  SynthesisTest() {
    pc.graphics.open();
    tables = buildToneTables(runtime);
  }

  // The first pass finds the scale and the second applies it, so both must get the same canvas and
  // highest row; the rows are joined in the order they arrive.
  std::vector<std::int16_t> generate(const Canvas& canvas) {
    const int highestRow = highestUsedRow(canvas);
    const double scale = measureCanvasSound(pc.graphics, runtime, tables, canvas, highestRow);
    std::vector<std::int16_t> samples;
    writeCanvasSound(pc.graphics, runtime, tables, canvas, highestRow, scale, [&](std::span<const std::int16_t> row) {
      samples.insert(samples.end(), row.begin(), row.end());
      return true;
    });
    return samples;
  }

  // The tone a column really sounds: the table's period is 6.28 rather than 2 pi.
  double soundingHz(int column) const { return tables.frequencyHz[column] * 628.31852 / 628; }

  // Declared before pc, which is built from it: members are made in this order.
  rt::Runtime runtime{"riscotom", std::make_unique<rt::VirtualClock>()};
  Pc pc{runtime};
  ToneTables tables;
};

// The amplitude of one frequency over the steady middle of a row.
double amplitudeAt(std::span<const std::int16_t> row, double frequencyHz) {
  // Samples 801 to 3100 lie clear of the 700-sample rise and of the fall that begins after sample
  // 3200, so the envelope does not lower the measure.
  return test_support::measureTone(row.subspan(800, 2300), frequencyHz, kRateHz).amplitude();
}

TEST_F(SynthesisTest, OneWhiteCellInRowOneIsOneLoudRowNearAThousandHertz) {
  Canvas canvas;
  canvas.set(1, 1, true);
  std::vector<std::int16_t> samples = generate(canvas);
  ASSERT_EQ(samples.size(), 3900u);
  EXPECT_EQ(*std::ranges::max_element(samples), 32000);
  EXPECT_GE(tables.frequencyHz[1], 1000.0f);
  EXPECT_LT(tables.frequencyHz[1], 1002.0f);
  // The strongest tone, searched in tenths of a hertz.
  double bestHz = 0, bestAmplitude = 0;
  for (double hz = 995; hz <= 1008; hz += 0.1) {
    if (double amplitude = amplitudeAt(samples, hz); amplitude > bestAmplitude) {
      bestAmplitude = amplitude;
      bestHz = hz;
    }
  }
  // 1000 Hz to just under 1002 Hz in the table, times 628.31852 / 628, sounds at about 1000.5 to
  // 1002.5 Hz.
  EXPECT_GE(bestHz, 1000.5);
  EXPECT_LE(bestHz, 1002.5);
}

TEST_F(SynthesisTest, RowsGoOutBottomFirstUpToTheHighestUsedRowEachStartingAndEndingSilent) {
  Canvas onlyTop;
  for (int column = 1; column <= kColumns; column += 3) onlyTop.set(kRows, column, true);
  std::vector<std::int16_t> samples = generate(onlyTop);
  ASSERT_EQ(samples.size(), 62u * 3900u);
  // Row 62 goes out last, after the 61 * 3900 = 237900 silent samples of the empty rows below it.
  EXPECT_TRUE(std::all_of(samples.begin(), samples.begin() + 61 * 3900, [](std::int16_t s) { return s == 0; }));
  EXPECT_EQ(*std::max_element(samples.begin() + 61 * 3900, samples.end()), 32000);

  Canvas full;
  for (auto& row : full.cells) row.fill(true);
  samples = generate(full);
  ASSERT_EQ(samples.size(), 62u * 3900u);
  for (int row = 0; row < kRows; ++row) {
    EXPECT_LE(std::abs(samples[row * 3900]), 1) << "row " << row + 1;
    EXPECT_EQ(samples[row * 3900 + 3899], 0) << "row " << row + 1;
  }
  EXPECT_EQ(*std::ranges::max_element(samples), 32000) << "88 tones at once are brought to the same level";
}

TEST_F(SynthesisTest, TwoGenerationsInOneRunAreIdentical) {
  Canvas canvas;
  for (int row = 1; row <= 20; ++row) canvas.set(row, (row * 7) % kColumns + 1, true);
  EXPECT_EQ(generate(canvas), generate(canvas));
}

TEST_F(SynthesisTest, EachRowSoundsTheColumnsLitInItAndNoOthers) {
  Canvas canvas;
  const std::vector<std::vector<int>> lit = {{1}, {88}, {10, 50}, {}, {30, 31, 32}, {44}};
  for (std::size_t r = 0; r < lit.size(); ++r)
    for (int column : lit[r]) canvas.set(static_cast<int>(r) + 1, column, true);
  std::vector<std::int16_t> samples = generate(canvas);
  ASSERT_EQ(samples.size(), lit.size() * 3900);
  for (std::size_t r = 0; r < lit.size(); ++r) {
    std::span<const std::int16_t> row(samples.data() + r * 3900, 3900);
    double weakestLit = 1e9, strongestDark = 0;
    for (int column = 1; column <= kColumns; ++column) {
      // Neighbouring columns are about 16 Hz apart and 2300 samples last 0.21 s, enough to part
      // tones some 5 Hz from each other. At 2400 Hz the table's own frequency would be 1.2 Hz off
      // the sounding one.
      const double amplitude = amplitudeAt(row, soundingHz(column));
      if (std::ranges::find(lit[r], column) != lit[r].end())
        weakestLit = std::min(weakestLit, amplitude);
      else
        strongestDark = std::max(strongestDark, amplitude);
    }
    if (lit[r].empty()) {
      EXPECT_EQ(strongestDark, 0) << "row " << r + 1;
    } else {
      EXPECT_GT(weakestLit, 5000) << "row " << r + 1;
      EXPECT_LT(strongestDark, weakestLit / 10) << "row " << r + 1;
    }
  }
}

TEST_F(SynthesisTest, BothPassesDrawThreeHundredBarsWhateverTheHeight) {
  for (int highestRow : {1, 7, 62}) {
    // The heights share one screen, so bars left by the last one would be counted too.
    pc.graphics.clear();
    Canvas canvas;
    canvas.set(highestRow, 40, true);
    generate(canvas);
    std::vector<int> barColumns;
    for (int x = 0; x < 640; ++x)
      if (pc.graphics.pixel(x, 449) == kLightGreen) barColumns.push_back(x);
    // The sound runs from 3900 samples to 241800, so one of the 300 bars stands for 13 samples at
    // H = 1 and for 806 at H = 62.
    ASSERT_EQ(barColumns.size(), 300u) << "H = " << highestRow;
    EXPECT_EQ(barColumns.front(), 23);
    EXPECT_EQ(barColumns.back(), 322);
    // Pass 2 draws a full-scale window 64 pixels high over pass 1's, and 32000 / 500 is 64.
    int tallest = 0;
    for (int x = 23; x <= 322; ++x)
      for (int y = 449; y >= 0 && pc.graphics.pixel(x, y) == kLightGreen; --y) tallest = std::max(tallest, 449 - y);
    EXPECT_EQ(tallest, 64);
  }
}

}  // namespace
}  // namespace cascata::riscotom
