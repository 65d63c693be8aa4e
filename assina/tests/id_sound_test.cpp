/*
 * Checks the synthesised ID sound against tables, sample counts, a separately computed waveform
 * and measured frequencies. pictureWithRow lights pixels and samplesOf collects the blocks the
 * synthesiser delivers, so the tests see one continuous run of samples. That run is a 5760-sample
 * lead-in, two passes over the lit columns of each row from row 1 up, and a 5760-sample tail.
 * Positions in the tests are built up from these lengths.
 */
#include "assina/id_sound.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/runtime/rounding.hpp"

namespace cascata::assina {
namespace {

// The callback gets the sound in blocks; appending them in order makes the result independent of
// the block size.
std::vector<std::int16_t> samplesOf(const IdPicture& picture, std::uint16_t amplitude) {
  std::vector<std::int16_t> samples;
  synthesiseIdSound(picture, amplitude, makeSineTable(), [&](std::span<const std::int16_t> block) {
    samples.insert(samples.end(), block.begin(), block.end());
  });
  return samples;
}

IdPicture pictureWithRow(int row, std::initializer_list<int> columns) {
  IdPicture picture;
  for (int column : columns) picture.setLit(row, column);
  return picture;
}

// The tone a column of the picture sounds at.
double columnHz(int column) { return makeColumnStep()[column] * 11025.0 / 255.0; }
// A step is counted in entries of a 255-entry sine cycle per sample, at 11025 samples a second;
// hence the factor 11025 / 255.
constexpr double kCarrierHz = kCarrierStep * 11025.0 / 255.0;

TEST(IdTables, StepsGiveTheToneColumnsAndTheReference) {
  EXPECT_NEAR(columnHz(1), 1264.0, 0.05);
  EXPECT_NEAR(columnHz(170), 2470.5, 0.05);
  // The columns are evenly spaced: (2470.5 - 1264.0) / 169 is about 7.14 Hz.
  EXPECT_NEAR(columnHz(100) - columnHz(99), 7.14, 0.01);
  EXPECT_NEAR(kCarrierHz, 1106.0, 0.05);
  SineTable sine = makeSineTable();
  EXPECT_EQ(sine[0], 0.0f);
  // With 255 entries to the cycle there is none exactly at a quarter turn; entry 64 lies just past
  // it.
  EXPECT_FLOAT_EQ(sine[64], static_cast<float>(std::sin(64 * 2 * std::numbers::pi / 255)));
}

TEST(IdSound, SampleCountFollowsTheRowWeights) {
  struct Case {
    int litInRow;
    int perPixel;
    std::uint32_t rowSamples;
  };
  // The weight is the lit count plus one, and a pixel gets 1360 / weight samples, rounded. For 20
  // lit pixels, 1360 / 21 = 64.8 gives 65, and 65 x 20 x 2 passes = 2600. For 31, the quotient
  // 42.5 goes to the even 42, giving 42 x 31 x 2 = 2604.
  const Case cases[] = {{0, 1360, 0}, {1, 680, 1360}, {20, 65, 2600}, {31, 42, 2604}, {170, 8, 2720}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.litInRow);
    IdPicture picture;
    for (int column = 1; column <= c.litInRow; ++column) picture.setLit(7, column);
    EXPECT_EQ(samplesPerPixel(rowWeight(picture, 7)), c.perPixel);
    EXPECT_EQ(idSampleCount(picture), 5760u + c.rowSamples + 5760u);
    EXPECT_EQ(samplesOf(picture, 1000).size(), idSampleCount(picture));
  }
  // Rows add up; empty rows between them add nothing.
  IdPicture picture = pictureWithRow(1, {5});
  // Columns 8 to 160 in steps of 8 are again 20 lit pixels, hence 2600 samples; row 1 with one
  // pixel adds 1360.
  for (int column = 1; column <= 20; ++column) picture.setLit(30, column * 8);
  EXPECT_EQ(idSampleCount(picture), 5760u + 1360u + 2600u + 5760u);
  EXPECT_EQ(samplesOf(picture, 1000).size(), idSampleCount(picture));
}

// The sound as a single accumulator gives it, stretch after stretch (a step of 0 is silence).
std::vector<std::int16_t> referenceSound(const std::vector<std::pair<double, int>>& stretches, double amplitude) {
  SineTable sine = makeSineTable();
  std::vector<std::int16_t> samples;
  // The phase is a float on purpose of the exact comparison: each addition must round as in the
  // synthesiser, or the samples drift apart.
  float phase = 0.0f;
  for (auto [step, count] : stretches)
    for (int i = 0; i < count; ++i) {
      // Silence skips the phase step, so the next tone resumes where the last one stopped.
      if (step == 0.0) {
        samples.push_back(0);
        continue;
      }
      // The phase moves before the table is read, so the first sample is already one step in.
      phase = static_cast<float>(phase + step);
      double value = static_cast<double>(rt::roundHalfEven(amplitude * sine[rt::roundHalfEven(phase) % 255]));
      samples.push_back(static_cast<std::int16_t>(std::clamp(value, -32768.0, 32767.0)));
    }
  return samples;
}

TEST(IdSound, PhaseRunsOnAcrossEveryBoundaryAndSilenceHoldsIt) {
  IdPicture picture = pictureWithRow(2, {3, 160});
  picture.setLit(5, 80);
  auto steps = makeColumnStep();
  const double s3 = steps[3], s160 = steps[160], s80 = steps[80];
  std::vector<std::pair<double, int>> stretches = {{kCarrierStep, 5760}};
  // Weight 3 gives 1360 / 3 = 453 samples a pixel. A pass runs over the whole row before the
  // second begins, so the order is 3, 160, 3, 160.
  for (int pass = 0; pass < 2; ++pass) stretches.insert(stretches.end(), {{s3, 453}, {s160, 453}});  // weight 3
  for (int pass = 0; pass < 2; ++pass) stretches.push_back({s80, 680});                              // weight 2
  // The tail's five stretches, carrier and silence in turn, add up to 5760 samples.
  stretches.insert(stretches.end(),
                   {{kCarrierStep, 1920}, {0, 640}, {kCarrierStep, 640}, {0, 640}, {kCarrierStep, 1920}});
  EXPECT_EQ(samplesOf(picture, 9000), referenceSound(stretches, 9000));
}

TEST(IdSound, PeakIsTheOutputLevelAndLargerLevelsClip) {
  IdPicture picture = pictureWithRow(10, {1, 50, 100, 170});
  // The table's largest value is 0.99998, so from about 26000 up the peak is a step below.
  const std::pair<std::uint16_t, int> peaks[] = {{200, 200}, {16384, 16384}, {32767, 32766}};
  for (auto [level, peak] : peaks) {
    SCOPED_TRACE(level);
    auto samples = samplesOf(picture, level);
    EXPECT_EQ(*std::max_element(samples.begin(), samples.end()), peak);
    EXPECT_EQ(*std::min_element(samples.begin(), samples.end()), -peak);
  }
  // Above 32767 the wave is flattened at the 16-bit limits, never folded over.
  auto clipped = samplesOf(picture, 50000);
  auto unclipped = samplesOf(picture, 20000);
  ASSERT_EQ(clipped.size(), unclipped.size());
  for (std::size_t i = 0; i < clipped.size(); ++i) {
    // 50000 is 2.5 times 20000. The rounding of the smaller sample, up to 0.5, grows to 1.25, and
    // two more roundings add up to 1; the tolerance of 3 covers this.
    double expected = std::clamp(std::round(unclipped[i] * 2.5), -32768.0, 32767.0);
    ASSERT_NEAR(clipped[i], expected, 3.0) << "sample " << i;
  }
  EXPECT_EQ(*std::max_element(clipped.begin(), clipped.end()), 32767);
  EXPECT_EQ(*std::min_element(clipped.begin(), clipped.end()), -32768);
}

// Correlates the stretch with a cosine and a sine of the given frequency and adds the squares, so
// the phase at which the tone starts does not matter. begin + count must not pass the end of the
// samples.
double powerAt(const std::vector<std::int16_t>& samples, std::size_t begin, std::size_t count, double hz) {
  double w = 2 * std::numbers::pi * hz / 11025.0, re = 0, im = 0;
  for (std::size_t i = 0; i < count; ++i) {
    re += samples[begin + i] * std::cos(w * i);
    im -= samples[begin + i] * std::sin(w * i);
  }
  return re * re + im * im;
}

// The strongest tone between 900 and 2700 Hz in a stretch of samples: found on a 4 Hz grid,
// then to 0.25 Hz around the best of it.
double strongestHz(const std::vector<std::int16_t>& samples, std::size_t begin, std::size_t count) {
  auto best = [&](double fromHz, double toHz, double stepHz) {
    // A power is at least 0, so starting from -1 lets the first frequency tried replace it.
    double bestHz = fromHz, bestPower = -1;
    for (double hz = fromHz; hz <= toHz; hz += stepHz)
      if (double power = powerAt(samples, begin, count, hz); power > bestPower) bestPower = power, bestHz = hz;
    return bestHz;
  };
  double coarseHz = best(900, 2700, 4);
  // One coarse step to both sides covers the gap up to the neighbouring grid points.
  return best(coarseHz - 4, coarseHz + 4, 0.25);
}

TEST(IdSound, FrequenciesFollowTheLitPixelsOfEachRowInOrder) {
  IdPicture picture;
  // Row 2 is empty and must take no time; row 3 is given out of order to show that columns are
  // played by position.
  const std::vector<std::vector<int>> rows = {{20}, {}, {150, 40}, {1, 85, 170}};
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int column : rows[r]) picture.setLit(static_cast<int>(r) + 1, column);
  auto samples = samplesOf(picture, 8000);

  EXPECT_NEAR(strongestHz(samples, 0, 5760), kCarrierHz, 1.0);
  std::size_t at = 5760;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::vector<int> inOrder = rows[r];
    std::sort(inOrder.begin(), inOrder.end());  // left to right, whatever order they were lit in
    // Three lit pixels in row 4 make a weight of 4 and 340 samples a pixel.
    int perPixel = samplesPerPixel(static_cast<int>(inOrder.size()) + 1);
    for (int pass = 0; pass < 2; ++pass)
      for (int column : inOrder) {
        SCOPED_TRACE("row " + std::to_string(r + 1) + ", column " + std::to_string(column));
        // The tolerance of 3 Hz is less than half the 7.14 Hz between columns, so a neighbouring
        // column's tone would fail.
        EXPECT_NEAR(strongestHz(samples, at, perPixel), columnHz(column), 3.0);
        at += perPixel;
      }
  }
  // The first 1920 samples of the tail are carrier without a break, so they can be measured as one
  // stretch.
  EXPECT_NEAR(strongestHz(samples, at, 1920), kCarrierHz, 1.0);
  EXPECT_EQ(samples.size(), at + 5760);
}

}  // namespace
}  // namespace cascata::assina
