/*
 * Checks the receive path in integer arithmetic: a BlockBuffer of samples goes through
 * windowFrame() and IntegerFft() into an FftData, which ReceiveView draws as a waterfall row and
 * averages for the gain. The transform is compared with a directly computed sum, and the rest is
 * judged by the pixels it leaves on a drawn screen. ReceiveBench holds the screen, frame and view
 * for one run. A view carries its gain and earlier levels from call to call, so the order of
 * DrawSpectrum() calls within a test matters.
 */
#include <gtest/gtest.h>

#include <complex>
#include <random>

#include "politon-live/frame_capture.hpp"
#include "politon-live/integer_fft.hpp"
#include "politon-live/receive_view.hpp"
#include "politon-live/tests/live_fixture.hpp"

namespace cascata::live {
namespace {

// The tables are built on the first call and shared by the tests after that, so the reference
// stays valid for the whole run.
const LiveTables& tables() {
  static const LiveTables made = makeLiveTables();
  return made;
}

// Point m has its real part at 2m + 1 and its imaginary part at 2m + 2, so element 0 is not part
// of any point; m = 128 reads elements 257 and 258.
std::complex<double> point(const FftData& data, int m) { return {double(data[2 * m + 1]), double(data[2 * m + 2])}; }

TEST(IntegerFft, IsTheTransformWithExponentSignPlusDividedBy1024) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> value(-3000, 3000);
  FftData data{};
  std::vector<std::complex<double>> input(kFftPoints);
  for (int m = 0; m < kFftPoints; ++m) {
    input[m] = {double(value(random)), double(value(random))};
    data[2 * m + 1] = static_cast<std::int16_t>(input[m].real());
    data[2 * m + 2] = static_cast<std::int16_t>(input[m].imag());
  }
  // The transform works in place, so the expected sum below has to come from the separate copy in
  // input.
  IntegerFft(data, tables());
  double worst = 0;
  for (int k = 0; k < kFftPoints; ++k) {
    std::complex<double> sum = 0;
    for (int m = 0; m < kFftPoints; ++m) sum += input[m] * std::polar(1.0, 2 * std::numbers::pi * k * m / kFftPoints);
    worst = std::max(worst, std::abs(sum / 1024.0 - point(data, k)));
  }
  // Q7 twiddles and a truncation at each of ten stages: a few units on values of about 100.
  EXPECT_LT(worst, 6.0);
}

// A frame through the window and the transform, as the receive cycle does it.
FftData spectrumOf(BlockBuffer& frame) {
  FftData data{};
  windowFrame(frame, data);
  IntegerFft(data, tables());
  return data;
}

// Members are built in the order they are declared: frame and view need drawing, and view needs
// imageBuffer, so view stays last.
struct ReceiveBench {
  testing::Drawing drawing;
  BlockBuffer frame{drawing.pc.machine};
  std::vector<std::uint8_t> imageBuffer = std::vector<std::uint8_t>(gfx::Graphics::imageSize(20, 100, 366, 450));
  ReceiveView view{drawing.pc.graphics, imageBuffer};
  int waterfallAt(int x) { return drawing.pc.graphics.pixel(x, 100); }
};

// The leading :: picks GoogleTest's namespace, since plain testing here finds
// cascata::live::testing. ReceiveBench is a separate base so that a test can also build fresh
// benches of its own.
struct Receiving : ::testing::Test, ReceiveBench {};

TEST_F(Receiving, AFullScaleToneDoesNotWrapInTheTransform) {
  testing::fillTone(frame, 1000, 32767);
  // At 8000 samples per second and 1024 points a bin is 7.8125 Hz wide, so 1000 Hz is bin 128 and
  // 3000 Hz is bin 384. A quarter of 32767 is 8191.75, and both tolerances are about one percent
  // of that.
  FftData data = spectrumOf(frame);
  EXPECT_NEAR(std::abs(point(data, 128)), 8192, 80) << "a full-scale tone reads a quarter of its amplitude";
  EXPECT_LT(std::abs(point(data, 384)), 82) << "no phantom at 3000 Hz";
}

TEST_F(Receiving, AToneLightsTheWaterfallOnlyAtItsFrequency) {
  struct Case {
    double frequencyHz;
    int peakX;  // 0: left of the picture, which only the edge of its main lobe reaches
  };
  for (Case c : {Case{1000, 110}, Case{3000, 366}, Case{290, 0}}) {
    ReceiveBench fresh;
    testing::fillTone(fresh.frame, c.frequencyHz, 800);
    fresh.view.DrawSpectrum(spectrumOf(fresh.frame));
    for (int x = 20; x <= 366; ++x) {
      // One pixel column is one bin, at x = bin - 18: bin 128 gives 110 and bin 384 gives 366. 290
      // Hz is bin 37.1, about x 19, one column left of the picture, so only x 20 to 22 may light
      // up.
      const bool nearPeak = std::abs(x - (c.peakX != 0 ? c.peakX : 19)) <= 3;
      if (!nearPeak) {
        EXPECT_EQ(fresh.waterfallAt(x), 0) << c.frequencyHz << " Hz at x " << x;
      }
    }
    if (c.peakX != 0) {
      EXPECT_EQ(fresh.waterfallAt(c.peakX), 15) << c.frequencyHz << " Hz";
    }
  }
}

TEST_F(Receiving, TheGainRisesOnSilenceAndFallsOnAFullBand) {
  FftData silence{};
  int cycles = 0;
  // The limit of 20 cycles ends the loop if the gain never reaches kMaxGain; the count below then
  // fails instead of the test hanging.
  while (view.RxGain < kMaxGain && cycles < 20) {
    view.AdjustGain(view.DrawSpectrum(silence));
    ++cycles;
  }
  EXPECT_EQ(cycles, 7);
  EXPECT_DOUBLE_EQ(view.RxGain, kMaxGain);

  FftData loud{};
  loud.fill(1000);
  const int average = view.DrawSpectrum(loud);
  EXPECT_EQ(average, 19) << "the running average of levels 20 settles below them";
  view.AdjustGain(average);
  EXPECT_DOUBLE_EQ(view.RxGain, kMaxGain * 0.7);
}

TEST_F(Receiving, TheWaterfallSmoothsAJumpOnlyOnTheWayDown) {
  FftData loud{};
  loud.fill(1000);
  view.DrawSpectrum(loud);
  EXPECT_EQ(waterfallAt(200), 15) << "0 to 20 is white at once";
  view.DrawSpectrum(FftData{});
  EXPECT_EQ(waterfallAt(200), 7) << "20 to 0 still shows light grey for a row";
  view.DrawSpectrum(FftData{});
  EXPECT_EQ(waterfallAt(200), 0);
}

TEST_F(Receiving, TheLevelBarTurnsRedAboveThirtySixSteps) {
  struct Case {
    int sample;
    int level;
    int colour;
  };
  // A step counts only once the sample exceeds its multiple of 800: 29600 (37 * 800) still reads
  // 36, and 29601 reads 37. Levels rise from case to case, so no earlier bar has painted the pixel
  // checked above the new one; keep added cases in that order.
  for (Case c : {Case{0, 0, 10}, Case{800 * 10 + 1, 10, 10}, Case{37 * 800, 36, 10}, Case{37 * 800 + 1, 37, 12},
                 Case{32767, 40, 12}}) {
    for (int i = 1; i <= 1024; ++i) frame.set(i, static_cast<std::int16_t>(c.sample));
    EXPECT_EQ(RxLevelOf(frame), c.level) << c.sample;
    view.DrawRxLevel(frame);
    EXPECT_EQ(drawing.pc.graphics.pixel(619, 70 - c.level), c.colour) << c.sample;
    EXPECT_EQ(drawing.pc.graphics.pixel(619, 69 - c.level), 0) << c.sample;
  }
}

}  // namespace
}  // namespace cascata::live
