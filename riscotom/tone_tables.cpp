/*
 * Fills the tables that the tones are made from and works out a column's wave when it is first
 * asked for. The seed decides the frequency offsets, so runs that start from the same seed sound
 * the same.
 */
#include "riscotom/tone_tables.hpp"

#include <cmath>

#include "platform/runtime/rounding.hpp"
#include "platform/runtime/runtime.hpp"

namespace cascata::riscotom {

namespace {
// The literals of the tables, close to pi / 700 and 200 pi, used as they stand.
constexpr double kEnvelopeStep = 0.0044879894;
constexpr double kHundredthsPerTurn = 628.31852;
constexpr double kSampleRateHz = 11025;
}  // namespace

ToneTables buildToneTables(rt::Runtime& runtime) {
  return buildToneTables(runtime, static_cast<std::uint64_t>(runtime.clock().timeOfDayCs()));
}

ToneTables buildToneTables(rt::Runtime& runtime, std::uint64_t seed) {
  ToneTables tables;
  for (int i = 0; i <= kSineSteps; ++i) tables.sine[i] = static_cast<float>(std::sin(i / 100.0));
  for (int i = 1; i <= kRampSamples; ++i)
    tables.envelope[i] = static_cast<float>((1 + std::cos(i * kEnvelopeStep)) / 2);

  runtime.random().seed(seed);
  for (int column = 1; column <= kColumns; ++column) {
    const double offsetHz = 2 * runtime.random().next();
    // Before the offset, column 1 is at 1000 Hz and column 88 at 2400 Hz, in steps of about 16.09
    // Hz. One number is drawn per column in rising order; an extra draw would shift the offsets of
    // the columns after it.
    tables.frequencyHz[column] = static_cast<float>(1000 + (column - 1) * 1400.0 / 87 + offsetHz);
    tables.phaseStep[column] = static_cast<float>(kHundredthsPerTurn * tables.frequencyHz[column] / kSampleRateHz);
  }
  return tables;
}

std::span<const float> ToneTables::wave(int column) const {
  const auto first = static_cast<std::size_t>(column - 1) * kRowSamples;
  if (!waveReady_[column]) {
    // The full size is set once, so spans handed out earlier stay valid when another column is
    // worked out.
    if (columnWaves_.empty()) columnWaves_.resize(static_cast<std::size_t>(kColumns) * kRowSamples);
    float* wave = columnWaves_.data() + first;
    // The product of a whole number below 2^14 and a float is exact in double.
    const double step = phaseStep[column];
    // With a step of 57, sample 1 gives 9877 * 57 = 562989, whose remainder by 628 is 301: the
    // entry for the sine of 3.01.
    for (int n = 1; n <= kRowSamples; ++n) wave[n - 1] = sine[rt::roundHalfEven((n + kPhaseOffset) * step) % kSineSteps];
    waveReady_[column] = true;
  }
  return {columnWaves_.data() + first, kRowSamples};
}

}  // namespace cascata::riscotom
