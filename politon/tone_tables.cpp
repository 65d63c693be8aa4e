#include "politon/tone_tables.hpp"

#include <cmath>

namespace cascata::politon {

namespace {
// The constants are the program's own, as written (pi to eight digits, 1400/87 Hz): the tables
// are formed in extended precision and rounded once to single precision.
constexpr long double kRampAngleStep = 0.0031415926L;
constexpr long double kTwoPi = 6.2831852L;
constexpr long double kLowestToneHz = 1000.0L;
constexpr long double kColumnSpacingHz = 16.091954022988507L;
constexpr long double kSampleRateHz = 11025.0L;
}  // namespace

ToneTables makeToneTables() {
  ToneTables tables;
  for (int k = 1; k <= kRampSteps; ++k)
    tables.ramp[k] = static_cast<float>((1.0L + std::cos(k * kRampAngleStep)) / 2.0L);
  for (int c = 1; c <= kToneColumns; ++c) {
    const long double toneHz = kLowestToneHz + (c - 1) * kColumnSpacingHz;
    tables.toneStep[c] = static_cast<float>(kTwoPi * toneHz / kSampleRateHz);
  }
  return tables;
}

}  // namespace cascata::politon
