/*
 * Computes the tables for the tones, their fades and the transform, so that later work needs only
 * lookups.
 */
#include "politon-live/live_tables.hpp"

#include <cmath>
#include <numbers>

#include "platform/runtime/rounding.hpp"

namespace cascata::live {

LiveTables makeLiveTables() {
  LiveTables tables;
  for (int k = 1; k <= kRampSteps; ++k)
    tables.RampTable[k] = static_cast<float>((std::cos(k * 0.0044879894) + 1.0) / 2.0);
  for (int c = 1; c <= kToneColumns; ++c) {
    // Column 1 is 1000 Hz, a step of 78.54 sine entries per sample; column 88 is 2400 Hz, a step
    // of 188.5.
    const double frequencyHz = (c - 1) * 16.091954022988507 + 1000.0;
    tables.ToneStep[c] = static_cast<float>(628.31852 * frequencyHz / 8000.0);
  }
  for (int i = 0; i < kSineEntries; ++i) tables.SineTable[i] = static_cast<float>(std::sin(i / 100.0));
  for (int e = 0; e < kTwiddleEntries; ++e) {
    const double angle = 2.0 * std::numbers::pi * e / 2048.0;
    // At e = 0 the cosine is 128, one more than a signed byte holds.
    tables.CosTable[e] = static_cast<std::int16_t>(rt::roundHalfEven(128.0 * std::cos(angle)));
    tables.SinTable[e] = static_cast<std::int16_t>(rt::roundHalfEven(128.0 * std::sin(angle)));
  }
  return tables;
}

}  // namespace cascata::live
