#include "politon/tone_synthesizer.hpp"

#include <cmath>
#include <vector>

#include "politon/peak_trace.hpp"
#include "soundfile/level_adjuster.hpp"

namespace cascata::politon {

namespace {
constexpr int kFadeInEnd = 1000;
constexpr int kFadeOutStart = 3000;
constexpr double kUnitAmplitude = 1000.0;

std::vector<float> litSteps(const ToneMatrix& matrix, const ToneTables& tables, std::int32_t row) {
  std::vector<float> steps;
  for (int c = 1; c <= kToneColumns; ++c)
    if (matrix.lit(c, row)) steps.push_back(tables.toneStep[c]);
  return steps;
}

// Sums stay in single precision after every addition and every fade, as the tables are; the
// phase n * step is exact in double.
float rowSum(const std::vector<float>& steps, const ToneTables& tables, int n) {
  float sum = 0;
  for (float step : steps) sum = static_cast<float>(sum + std::sin(n * static_cast<double>(step)));
  if (n < kFadeInEnd) sum = sum * tables.ramp[kFadeInEnd - n];
  if (n > kFadeOutStart) sum = sum * tables.ramp[n - kFadeOutStart];
  return sum;
}
}  // namespace

std::int16_t toneSample(float sum) { return soundfile::toSample(static_cast<double>(sum) * kUnitAmplitude); }

void synthesizeTones(const ToneMatrix& matrix, const ToneTables& tables, std::int32_t rows, BlockBuffer& buffer,
                     PeakTrace& trace) {
  for (std::int32_t r = 1; r <= rows; ++r) {
    const std::vector<float> steps = litSteps(matrix, tables, r);
    for (int n = 1; n <= kRowSamples; ++n) {
      const float sum = rowSum(steps, tables, n);
      buffer.put(toneSample(sum));
      trace.observe(sum);
    }
  }
  buffer.flushPadded();
}

}  // namespace cascata::politon
