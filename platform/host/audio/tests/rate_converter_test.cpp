#include "platform/host/audio/rate_converter.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/tone_level.hpp"

namespace cascata::host {
namespace {

using test_support::decibels;
using test_support::sineSamples;
using test_support::toneLevel;

std::vector<std::int16_t> convertAll(const std::vector<std::int16_t>& input, int fromHz, int toHz,
                                     ConversionQuality quality, std::size_t blockSamples) {
  RateConverter converter(fromHz, toHz, quality);
  std::vector<std::int16_t> output;
  for (std::size_t at = 0; at < input.size(); at += blockSamples)
    converter.convert(std::span(input).subspan(at, std::min(blockSamples, input.size() - at)), output);
  converter.finish(output);
  return output;
}

// Where a frequency of the input's images lands once sampled at rateHz.
double folded(double frequencyHz, int rateHz) {
  return std::abs(frequencyHz - rateHz * std::round(frequencyHz / rateHz));
}

TEST(RateConverter, AToneStaysAtItsFrequencyAndLeavesNoImageAtAnyRate) {
  constexpr int kFromHz = 11025;
  constexpr double kToneHz = 2300, kAmplitude = 10000;
  const std::vector<std::int16_t> tone = sineSamples(kToneHz, kFromHz, 2 * kFromHz + 17, kAmplitude);
  for (ConversionQuality quality : {ConversionQuality::High, ConversionQuality::VeryHigh}) {
    for (int toHz : {8000, 12000, 22050, 44100, 48000}) {
      const std::vector<std::int16_t> out = convertAll(tone, kFromHz, toHz, quality, 4096);
      ASSERT_EQ(out.size(), RateConverter::outputLength(tone.size(), kFromHz, toHz)) << toHz;
      // The ends are where the tone starts and stops abruptly: judge the steady middle.
      const auto middle = std::span(out).subspan(out.size() / 8, out.size() * 3 / 4);
      EXPECT_NEAR(toneLevel(middle, toHz, kToneHz), kAmplitude, kAmplitude * 0.01) << toHz;
      const double image = folded(kFromHz - kToneHz, toHz);
      EXPECT_LT(decibels(toneLevel(middle, toHz, image) / kAmplitude), -90) << toHz << " Hz, image at " << image;
    }
  }
}

TEST(RateConverter, TheOutputIsTheSameWhateverTheBlocksTheInputComesIn) {
  std::vector<std::int16_t> input = sineSamples(1234, 11025, 30000, 20000);
  for (std::size_t i = 0; i < input.size(); i += 977) input[i] = 32767;  // clicks: broadband
  const std::vector<std::int16_t> whole = convertAll(input, 11025, 8000, ConversionQuality::High, input.size());
  for (std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, std::size_t{5000}})
    EXPECT_EQ(convertAll(input, 11025, 8000, ConversionQuality::High, block), whole) << "blocks of " << block;
}

TEST(RateConverter, TheOutputLinesUpInTimeWithTheInput) {
  // Half a second of silence, then a tone: it starts half a second into the output too.
  for (auto [fromHz, toHz] : {std::pair{11025, 8000}, std::pair{8000, 11025}, std::pair{11025, 48000}}) {
    std::vector<std::int16_t> input(static_cast<std::size_t>(fromHz / 2));
    const std::vector<std::int16_t> tone = sineSamples(1000, fromHz, static_cast<std::size_t>(fromHz), 16000);
    input.insert(input.end(), tone.begin(), tone.end());
    const std::vector<std::int16_t> out = convertAll(input, fromHz, toHz, ConversionQuality::VeryHigh, 1000);
    std::size_t first = 0;
    while (first < out.size() && std::abs(out[first]) < 8000) ++first;
    EXPECT_NEAR(static_cast<double>(first) / toHz, 0.5, 0.002) << fromHz << " to " << toHz;
  }
}

TEST(RateConverter, ALoudSignalIsClippedNotWrapped) {
  // A full-scale square wave rings past full scale in any band-limited filter.
  std::vector<std::int16_t> square(8000);
  for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i / 40) % 2 ? 32767 : -32768;
  const std::vector<std::int16_t> out = convertAll(square, 11025, 48000, ConversionQuality::VeryHigh, 4096);
  int checked = 0;
  for (std::size_t j = 0; j < out.size(); ++j) {
    // Away from the edges the output has the input's sign; a wrapped overshoot would not.
    const auto i = static_cast<std::size_t>(std::lround(static_cast<double>(j) * 11025 / 48000));
    if (i < 4 || i + 4 >= square.size() || (i + 4) / 40 != (i - 4) / 40) continue;
    ASSERT_GT(out[j] * square[i], 0) << "output sample " << j;
    ++checked;
  }
  EXPECT_GT(checked, 20000);
}

}  // namespace
}  // namespace cascata::host
