#include "politon/tone_synthesizer.hpp"

#include <array>
#include <cmath>
#include <vector>

#include "politon/peak_trace.hpp"
#include "soundfile/level_adjuster.hpp"

namespace cascata::politon {

namespace {
constexpr int kFadeInEnd = 1000;
constexpr int kFadeOutStart = 3000;
constexpr double kUnitAmplitude = 1000.0;

// sin(n step) of every column lit in some row, n = 1..4000: each row starts its tones afresh,
// so a row's sines depend only on the column and the sample, and each is worked out once
// for the whole sound, not once for every row that lights its column. The phase n step is
// exact in double.
class ColumnSines {
 public:
  ColumnSines(const ToneMatrix& matrix, const ToneTables& tables, std::int32_t rows) {
    for (int c = 1; c <= kToneColumns; ++c) {
      bool lit = false;
      for (std::int32_t r = 1; r <= rows && !lit; ++r) lit = matrix.lit(c, r);
      if (!lit) continue;
      std::vector<double>& sines = sines_[c];
      sines.resize(kRowSamples);
      for (int n = 1; n <= kRowSamples; ++n) sines[n - 1] = std::sin(n * static_cast<double>(tables.toneStep[c]));
    }
  }
  const std::vector<double>& of(int column) const { return sines_[column]; }

 private:
  std::array<std::vector<double>, kToneColumns + 1> sines_;
};

// The row's sums, sample by sample: the lit columns in order, the sum rounded to single
// precision after every addition and every fade, as the tables are.
void sumRow(const ToneMatrix& matrix, const ToneTables& tables, const ColumnSines& sines, std::int32_t row,
            std::array<float, kRowSamples>& sums) {
  sums.fill(0.0f);
  for (int c = 1; c <= kToneColumns; ++c) {
    if (!matrix.lit(c, row)) continue;
    const double* sine = sines.of(c).data();
    for (int i = 0; i < kRowSamples; ++i) sums[i] = static_cast<float>(sums[i] + sine[i]);
  }
  for (int n = 1; n < kFadeInEnd; ++n) sums[n - 1] = sums[n - 1] * tables.ramp[kFadeInEnd - n];
  for (int n = kFadeOutStart + 1; n <= kRowSamples; ++n) sums[n - 1] = sums[n - 1] * tables.ramp[n - kFadeOutStart];
}
}  // namespace

std::int16_t toneSample(float sum) { return soundfile::toSample(static_cast<double>(sum) * kUnitAmplitude); }

void synthesizeTones(const ToneMatrix& matrix, const ToneTables& tables, std::int32_t rows, BlockBuffer& buffer,
                     PeakTrace& trace) {
  const ColumnSines sines(matrix, tables, rows);
  std::array<float, kRowSamples> sums;
  for (std::int32_t r = 1; r <= rows; ++r) {
    sumRow(matrix, tables, sines, r, sums);
    for (float sum : sums) {
      buffer.put(toneSample(sum));
      trace.observe(sum);
    }
  }
  buffer.flushPadded();
}

}  // namespace cascata::politon
