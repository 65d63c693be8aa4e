#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "fotosom/raw_signal.hpp"
#include "fotosom/synthesis_plan.hpp"
#include "platform/runtime/rounding.hpp"
#include "synthesis_fixture.hpp"
#include "tests/support/tone_measure.hpp"

namespace cascata::fotosom {
namespace {

using testing::makeGrid;
using testing::SynthesisBench;

TEST(SynthesisPlanTest, DerivedValuesAtTheEdges) {
  struct Case {
    int width, height, spectralWidthHz, pixelMs;
    int samplesPerSegment, segments;
    std::uint32_t totalSamples;
    int lowEdgeHz;
    float stepHz;
  };
  for (Case c : {Case{80, 20, 500, 50, 550, 21, 11550, 1250, 500.0f / 79.0f},
                 Case{80, 20, 1001, 50, 550, 21, 11550, 1000, 1001.0f / 79.0f},
                 Case{160, 160, 2400, 400, 4400, 161, 708400, 300, 2400.0f / 159.0f},
                 Case{100, 30, 999, 200, 2200, 31, 68200, 1000, 999.0f / 99.0f}}) {
    const SynthesisPlan plan = makeSynthesisPlan(c.width, c.height, c.spectralWidthHz, c.pixelMs);
    EXPECT_EQ(plan.samplesPerSegment, c.samplesPerSegment);
    EXPECT_EQ(plan.segments, c.segments);
    EXPECT_EQ(plan.totalSamples, c.totalSamples);
    EXPECT_EQ(plan.lowEdgeHz, c.lowEdgeHz) << c.spectralWidthHz;
    EXPECT_EQ(plan.columnStepHz, c.stepHz);
    EXPECT_EQ(plan.rampPerSample, 100.0f / static_cast<float>(c.samplesPerSegment));
  }
}

TEST(SynthesisPlanTest, TablesHoldOnePeriodOf255AndARaisedCosineRise) {
  const SynthesisPlan plan = makeSynthesisPlan(80, 20, 500, 50);
  const std::vector<double> offsets(80, 0.5);
  const SynthesisTables tables = makeSynthesisTables(plan, offsets);
  EXPECT_EQ(tables.sine[0], 0.0f);
  EXPECT_NEAR(tables.sine[255], 0.0f, 1e-6);
  EXPECT_NEAR(tables.sine[64], std::sin(2 * std::numbers::pi * 64 / 255), 1e-7);
  EXPECT_EQ(tables.ramp[0], 0.0f);
  EXPECT_EQ(tables.ramp[50], 0.5f);
  EXPECT_EQ(tables.ramp[100], 1.0f);
  EXPECT_EQ(tables.rate[0], static_cast<float>((1250 + 0.5) / 43.0));
  EXPECT_EQ(tables.rate[79], static_cast<float>((1250 + 79 * static_cast<double>(500.0f / 79.0f) + 0.5) / 43.0));
}

TEST(PictureSynthesizerTest, LabelsShowTheBandEdges) {
  struct Case {
    int spectralWidthHz;
    const char* low;
    const char* high;
  };
  for (Case c : {Case{500, "1250 Hz", "1750 Hz"}, Case{1001, "1000 Hz", "2001 Hz"}, Case{2400, "300 Hz", "2700 Hz"}}) {
    SynthesisBench bench(1);
    PictureSynthesizer synthesizer(bench.runtime, bench.pc.graphics, bench.workers);
    synthesizer.prepare(makeGrid(80, 20, [](int, int) { return 9; }), c.spectralWidthHz, 50, 720);
    const auto& journal = bench.pc.graphics.journal();
    ASSERT_EQ(journal.size(), 4u);
    EXPECT_EQ(journal[0].text, c.low);
    EXPECT_EQ(journal[0].x, 50);
    EXPECT_EQ(journal[1].text, c.high);
    EXPECT_EQ(journal[1].x, 170);
    EXPECT_EQ(journal[1].y, 190);
    EXPECT_EQ(journal[1].colour, 14);
    EXPECT_EQ(journal[2].text, "Espectro do sinal");
    EXPECT_EQ(journal[3].text, "Forma de onda do sinal de audio de 16 bits");
    EXPECT_EQ(journal[3].colour, 15);
  }
}

// Sample j by the formula, written out once more without any of the fast path's tricks.
std::int32_t rawByFormula(const SynthesisPlan& plan, const SynthesisTables& tables, const AmplitudeGrid& grid,
                          std::uint32_t j) {
  const std::uint32_t n = plan.samplesPerSegment;
  const int r = static_cast<int>(j / n);
  const std::uint32_t m = j % n + 1;
  const float t = static_cast<float>(10000 + j);
  const auto k = rt::roundHalfEven(m * static_cast<double>(plan.rampPerSample));
  std::int64_t sum = 0;
  for (int c = 1; c <= plan.width; ++c) {
    const int a0 = grid.at(c, r);
    const int d = grid.at(c, r + 1) - grid.at(c, r);
    const auto p = rt::roundHalfEven(static_cast<double>(t) * tables.rate[c - 1]) % 255;
    sum += rt::roundHalfEven((a0 + d * static_cast<double>(tables.ramp[k])) * static_cast<double>(tables.sine[p]));
  }
  return static_cast<std::int32_t>(sum);
}

TEST(RawSignalTest, EveryKernelAndBothPassesAgreeWithTheFormula) {
  // 83 columns, 550 samples a segment: stretches that are no whole number of vector groups.
  const AmplitudeGrid grid = makeGrid(83, 21, [](int c, int r) { return (c * 37 + r * 101) % 256; });
  SynthesisBench bench;
  const std::vector<std::int32_t> first = bench.render(grid, 2400, 50);
  const std::vector<std::int32_t> second = bench.rawPass(*bench.synthesizer);
  const SynthesisPlan& plan = bench.synthesizer->plan();
  ASSERT_EQ(first.size(), plan.totalSamples);
  EXPECT_EQ(first, second);
  for (std::uint32_t j = 0; j < plan.totalSamples; j += 7)
    ASSERT_EQ(first[j], rawByFormula(plan, bench.synthesizer->tables(), grid, j)) << "sample " << j;

  for (SumKernel kernel : RawSignal::kernelsOfThisProcessor()) {
    const RawSignal signal(plan, bench.synthesizer->tables(), grid, kernel);
    ASSERT_EQ(signal.kernel(), kernel);
    std::vector<std::int32_t> whole(plan.totalSamples);
    signal.compute(0, whole);
    EXPECT_EQ(whole, first) << static_cast<int>(kernel);
    // Stretches that start anywhere and cross segment ends.
    for (std::uint32_t begin : {0u, 1u, 549u, 550u, 4007u}) {
      std::vector<std::int32_t> part(1111);
      signal.compute(begin, part);
      ASSERT_TRUE(std::equal(part.begin(), part.end(), first.begin() + begin)) << static_cast<int>(kernel) << " " << begin;
    }
  }

  SynthesisBench oneCore(1);
  EXPECT_EQ(oneCore.render(grid, 2400, 50), first);
}

// Rates of few binary digits put t rate exactly halfway between two table entries often: every
// other sample for a rate on a half step, every fourth for a quarter. Every kernel must round
// those to the even entry, as the formula does.
TEST(RawSignalTest, PhasesHalfwayBetweenEntriesGoToTheEvenOne) {
  const AmplitudeGrid grid = makeGrid(80, 20, [](int c, int r) { return (c * 37 + r * 101) % 256; });
  const SynthesisPlan plan = makeSynthesisPlan(80, 20, 2400, 50);
  SynthesisTables tables = makeSynthesisTables(plan, std::vector<double>(80, 0.25));
  for (int c = 0; c < 80; ++c) tables.rate[c] = 7.0f + static_cast<float>(c) * 0.5f + 0.125f * static_cast<float>(c % 3);
  const RawSignal plain(plan, tables, grid, SumKernel::Plain);
  std::vector<std::int32_t> expected(plan.totalSamples);
  plain.compute(0, expected);
  for (SumKernel kernel : RawSignal::kernelsOfThisProcessor()) {
    const RawSignal signal(plan, tables, grid, kernel);
    ASSERT_EQ(signal.kernel(), kernel);
    std::vector<std::int32_t> raw(plan.totalSamples);
    signal.compute(0, raw);
    EXPECT_EQ(raw, expected) << static_cast<int>(kernel);
  }
}

// The vector kernel rounds each envelope-times-sine product once, straight to a whole number,
// where the formula rounds it to double first. The two differ only for a product that the
// double rounding puts on a half; among all the products the tables allow (every pair of
// amplitudes at the ends of a segment, every ramp and sine entry) there is none.
TEST(RawSignalTest, NoEnvelopeTimesSineRoundsOntoAHalf) {
  const SynthesisTables tables = makeSynthesisTables(makeSynthesisPlan(80, 20, 500, 50), std::vector<double>(80, 0.0));
  rt::WorkerPool workers;
  std::atomic<long> onAHalf{0};
  workers.start(256, 1, [&](std::size_t a0, std::size_t) {
    long found = 0;
    for (int a1 = 0; a1 < 256; ++a1)
      for (float ramp : tables.ramp) {
        const double envelope = static_cast<double>(a0) + (a1 - static_cast<double>(a0)) * static_cast<double>(ramp);
        for (int p = 0; p < kSinePeriod; ++p) {
          // A half is a whole number twice over, and an odd one.
          const double twice = 2 * envelope * static_cast<double>(tables.sine[p]);
          const auto whole = static_cast<std::int64_t>(twice);
          found += static_cast<double>(whole) == twice && (whole & 1) != 0;
        }
      }
    onAHalf += found;
  });
  workers.wait();
  EXPECT_EQ(onAHalf.load(), 0);
}

// The largest |sample| in a stretch, which for one tone follows its amplitude envelope.
int envelopeAt(const std::vector<std::int32_t>& raw, std::size_t centre, std::size_t halfWidth) {
  int largest = 0;
  for (std::size_t j = centre - halfWidth; j <= centre + halfWidth; ++j) largest = std::max(largest, std::abs(raw[j]));
  return largest;
}

TEST(RawSignalTest, OneBrightPixelIsARaisedCosinePulseTwoSegmentsLong) {
  const AmplitudeGrid grid = makeGrid(80, 20, [](int c, int r) { return c == 40 && r == 5 ? 255 : 0; });
  SynthesisBench bench;
  const std::vector<std::int32_t> raw = bench.render(grid, 1000, 100);
  const std::size_t n = bench.synthesizer->plan().samplesPerSegment;
  for (std::size_t j = 0; j < raw.size(); ++j) {
    if (j < 4 * n || j >= 6 * n) {
      ASSERT_EQ(raw[j], 0) << "sample " << j;
    }
  }
  // Rising through segment 4, full at its end, falling through segment 5.
  const std::size_t window = 12;  // about half a period of the tone
  EXPECT_LE(envelopeAt(raw, 4 * n + window, window), 2);
  for (double phase : {0.25, 0.5, 0.75}) {
    const double expected = 255 * (0.5 - 0.5 * std::cos(phase * std::numbers::pi));
    const auto rising = static_cast<std::size_t>(4 * n + phase * n);
    const auto falling = static_cast<std::size_t>(6 * n - phase * n);
    EXPECT_NEAR(envelopeAt(raw, rising, window), expected, 6) << phase;
    EXPECT_NEAR(envelopeAt(raw, falling, window), expected, 6) << phase;
  }
  EXPECT_NEAR(envelopeAt(raw, 5 * n, window), 255, 2);
  EXPECT_LE(envelopeAt(raw, 6 * n - window - 1, window), 2);
}

TEST(RawSignalTest, ABlackRowBetweenBrightRowsIsSilenceAtItsMoment) {
  const AmplitudeGrid grid = makeGrid(80, 20, [](int, int r) { return r == 8 ? 0 : 200; });
  SynthesisBench bench;
  const std::vector<std::int32_t> raw = bench.render(grid, 2400, 50);
  const std::size_t n = bench.synthesizer->plan().samplesPerSegment;
  // Segment 7 glides down to row 8's silence, which segment 8 starts from.
  EXPECT_EQ(raw[8 * n - 1], 0);
  EXPECT_EQ(raw[8 * n], 0);
  EXPECT_LE(envelopeAt(raw, 8 * n, 5), 80);
  EXPECT_GE(envelopeAt(raw, 7 * n + n / 4, 20), 2000);
  EXPECT_GE(envelopeAt(raw, 9 * n - n / 4, 20), 2000);
}


TEST(RawSignalTest, TheSpectrumOfTheSoundDrawsThePicture) {
  // Diagonal bars of two widths, so that a mirrored or shifted picture would not pass.
  auto lit = [](int c, int r) { return (c / 4 + r) % 5 == 0 || (c > 60 && r % 6 == 1); };
  const AmplitudeGrid grid = makeGrid(80, 20, [&](int c, int r) { return lit(c, r) ? 255 : 0; });
  SynthesisBench bench;
  const std::vector<std::int32_t> raw = bench.render(grid, 2400, 400);
  const std::size_t n = bench.synthesizer->plan().samplesPerSegment;
  const auto& rate = bench.synthesizer->tables().rate;
  // Row r sounds at full strength at the boundary of segments r - 1 and r.
  const double fullTone = std::pow(255 * 0.5 * (n / 2) / 2.0, 2);
  for (int r = 1; r <= 20; ++r)
    for (int c = 1; c <= 80; ++c) {
      const double frequencyHz = rate[c - 1] * 11025.0 / 255.0;
      const double energy = test_support::measureTone(std::span(raw).subspan(r * n - n / 4, n / 2), frequencyHz, 11025.0).energy();
      if (lit(c, r)) {
        EXPECT_GT(energy, 0.5 * fullTone) << "column " << c << " row " << r;
      } else {
        EXPECT_LT(energy, 0.05 * fullTone) << "column " << c << " row " << r;
      }
    }
}

}  // namespace
}  // namespace cascata::fotosom
