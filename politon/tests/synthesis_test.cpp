/*
 * Renders small tone matrices through synthesizeTones and compares the 16-bit samples with a plain
 * double-precision model, then feeds PeakTrace by hand and checks pixels. A test lights cells of a
 * zeroed ToneMatrix, synthesize collects the emitted blocks, and rowOf cuts out one row. Rows,
 * columns and the sample number n count from 1, vector indexes from 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "politon/block_buffer.hpp"
#include "politon/peak_trace.hpp"
#include "politon/tests/politon_fixture.hpp"
#include "politon/tone_synthesizer.hpp"
#include "platform/runtime/worker_pool.hpp"
#include "politon/tone_tables.hpp"

namespace cascata::politon {
namespace {

using testing::Drawing;

struct CollectingSink final : BlockSink {
  void emit(Block block) override {
    samples.insert(samples.end(), block.begin(), block.end());
    ++blocks;
  }
  std::vector<std::int16_t> samples;
  int blocks = 0;
};

struct Synthesis {
  std::vector<std::int16_t> samples;
  int blocks;
};

// The sink is declared before the buffer built over it, so it is destroyed later. synthesizeTones
// ends by flushing the padded block, so the sink is complete when its samples are copied.
Synthesis synthesize(const ToneMatrix& matrix, std::int32_t rows) {
  Drawing drawing;
  CollectingSink sink;
  BlockBuffer buffer(sink);
  PeakTrace trace(drawing.pc.graphics);
  rt::WorkerPool workers;
  synthesizeTones(matrix, makeToneTables(), rows, buffer, trace, workers);
  return {sink.samples, sink.blocks};
}

std::vector<std::int16_t> rowOf(const Synthesis& synthesis, int row) {
  auto first = synthesis.samples.begin() + (row - 1) * kRowSamples;
  return {first, first + kRowSamples};
}

void light(ToneMatrix& matrix, int row, std::initializer_list<int> columns) {
  for (int c : columns) matrix.at(c, row) = 15;
}

void lightWholeRow(ToneMatrix& matrix, int row) {
  for (int c = 1; c <= kToneColumns; ++c) matrix.at(c, row) = 15;
}

double toneHz(int column) { return 1000.0 + (column - 1) * 1400.0 / 87.0; }

// The row's level at sample n: raised-cosine fades over the first and last thousand.
double fade(int n) {
  // Both fades meet the level 1 without a step, at n = 1000 and n = 3000; n = 4000 gives (1 + cos
  // pi) / 2 = 0.
  if (n < 1000) return (1 + std::cos((1000 - n) * std::numbers::pi / 1000)) / 2;
  if (n > 3000) return (1 + std::cos((n - 3000) * std::numbers::pi / 1000)) / 2;
  return 1;
}

// The same sound worked out plainly, in double precision.
double referenceSample(const std::vector<int>& columns, int n) {
  double sum = 0;
  // n is the number within the row, so every tone starts again from phase zero in each row; 11025
  // is the sample rate.
  for (int c : columns) sum += std::sin(n * 2 * std::numbers::pi * toneHz(c) / 11025.0);
  return 1000.0 * fade(n) * sum;
}

TEST(ToneSynthesis, EveryRowIsItsTonesStartedAfreshUnderTheFades) {
  ToneMatrix matrix;
  // A single tone, neighbouring columns, an empty row and a wider mix; four tones reach at most
  // 4000, so clipping plays no part.
  const std::vector<int> rowColumns[] = {{1}, {40, 41, 88}, {}, {2, 30, 60, 87}};
  for (int r = 1; r <= 4; ++r)
    for (int c : rowColumns[r - 1]) matrix.at(c, r) = 15;
  const Synthesis synthesis = synthesize(matrix, 4);
  for (int r = 1; r <= 4; ++r) {
    const std::vector<std::int16_t> row = rowOf(synthesis, r);
    for (int n = 1; n <= kRowSamples; ++n)
      ASSERT_NEAR(row[n - 1], referenceSample(rowColumns[r - 1], n), 1.0) << "row " << r << " sample " << n;
  }
}

TEST(ToneSynthesis, RowsBeginAndEndSilentAndADarkRowIsSilence) {
  ToneMatrix matrix;
  lightWholeRow(matrix, 1);
  light(matrix, 3, {1});
  lightWholeRow(matrix, 4);
  const Synthesis synthesis = synthesize(matrix, 4);
  for (int r = 1; r <= 4; ++r) {
    const std::vector<std::int16_t> row = rowOf(synthesis, r);
    // At n = 1 the fade is about 0.0000025, so even 88 tones of 1000 stay below 0.22 and give 0.
    EXPECT_EQ(row.front(), 0) << "row " << r;
    EXPECT_EQ(row.back(), 0) << "row " << r;
  }
  const std::vector<std::int16_t> dark = rowOf(synthesis, 2);
  EXPECT_EQ(std::count(dark.begin(), dark.end(), 0), kRowSamples);
}

TEST(ToneSynthesis, OneLitPixelSoundsAtAmplitudeOneThousand) {
  for (int column : {1, 44, 88}) {
    ToneMatrix matrix;
    light(matrix, 1, {column});
    const std::vector<std::int16_t> row = rowOf(synthesize(matrix, 1), 1);
    // The full level from n = 1000 to 3000 spans many cycles, so some sample falls close enough to
    // a crest to give exactly 1000.
    EXPECT_EQ(*std::max_element(row.begin(), row.end()), 1000) << column;
    EXPECT_EQ(*std::min_element(row.begin(), row.end()), -1000) << column;
  }
}

TEST(ToneSynthesis, SumsBeyondFullScaleAreClippedNotWrapped) {
  const std::pair<float, std::int16_t> cases[] = {
      {0.0f, 0}, {1.0f, 1000}, {-1.0f, -1000}, {32.767f, 32767}, {-32.768f, -32768}, {40.0f, 32767}, {-88.0f, -32768}};
  for (auto [sum, sample] : cases) EXPECT_EQ(toneSample(sum), sample) << sum;

  // All 88 columns come into phase now and then: far beyond what 16 bits hold.
  ToneMatrix matrix;
  lightWholeRow(matrix, 1);
  const std::vector<std::int16_t> row = rowOf(synthesize(matrix, 1), 1);
  std::vector<int> all(kToneColumns);
  for (int c = 1; c <= kToneColumns; ++c) all[c - 1] = c;
  int clipped = 0;
  for (int n = 1; n <= kRowSamples; ++n) {
    const double reference = referenceSample(all, n);
    // The margin over 32767 keeps small differences between float sums and the double reference
    // from deciding the case; samples nearer full scale are not compared.
    if (reference > 33500) {
      EXPECT_EQ(row[n - 1], 32767) << n;
      ++clipped;
    } else if (reference < -33500) {
      EXPECT_EQ(row[n - 1], -32768) << n;
      ++clipped;
    }
  }
  EXPECT_GT(clipped, 10);
}

TEST(ToneSynthesis, TheLastBlockIsPaddedWithZeros) {
  ToneMatrix matrix;
  lightWholeRow(matrix, 1);
  lightWholeRow(matrix, 2);
  const Synthesis synthesis = synthesize(matrix, 2);
  // Two rows make 8000 samples: one block of 4096, then 3904 and 192 zeros of padding.
  ASSERT_EQ(synthesis.blocks, 2);
  ASSERT_EQ(synthesis.samples.size(), 2u * kBlockSamples);
  EXPECT_TRUE(std::all_of(synthesis.samples.begin() + 8000, synthesis.samples.end(), [](std::int16_t s) { return s == 0; }));
  EXPECT_NE(synthesis.samples[6000], 0);
}

TEST(PeakTrace, OneLineEverySixHundredSamplesAsHighAsTheLargestSum) {
  EXPECT_EQ(traceWidth(504000), 420);
  EXPECT_EQ(traceWidth(144000), 120);

  Drawing drawing;
  const gfx::Graphics& graphics = drawing.pc.graphics;
  PeakTrace trace(drawing.pc.graphics);
  trace.drawFrame(504000);
  // 252000 samples: lines at x = 101 .. 520, the first one drawn at the very first sample.
  trace.observe(1, 2.0f);
  // Lines fall on samples 1, 601, 1201 and so on; the 420th falls on 251401, at x = 520.
  for (int k = 2; k <= 252000; ++k) trace.observe(1, k <= 600 ? 1.0f : 3.0f);
  EXPECT_EQ(graphics.pixel(101, 290), 10);  // 5 x 2.0
  EXPECT_EQ(graphics.pixel(101, 289), 0);
  EXPECT_EQ(graphics.pixel(102, 295), 10);  // the peak of samples 2..601 is 3.0 (sample 601)
  // Only the 3.0 of sample 601 reaches 15 pixels above the zero line at y = 300; 1.0 would stop at
  // 295.
  EXPECT_EQ(graphics.pixel(102, 285), 10);
  EXPECT_EQ(graphics.pixel(520, 315), 10);
  EXPECT_EQ(graphics.pixel(521, 315), 0);
  EXPECT_EQ(graphics.pixel(521, 300), 10);  // the end of the zero line
  EXPECT_EQ(graphics.pixel(522, 300), 7);   // the frame
  EXPECT_EQ(graphics.pixel(100, 150), 7);
  EXPECT_EQ(graphics.pixel(522, 450), 7);
}

}  // namespace
}  // namespace cascata::politon
