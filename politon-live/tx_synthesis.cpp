#include "politon-live/tx_synthesis.hpp"

namespace cascata::live {

namespace {
constexpr int kFadeInEnd = 700;
constexpr int kFadeOutStart = 2200;
constexpr std::int32_t kSinePeriod = 628;

// The SineTable entry of a phase, rounded ties to even: the phases of a transmission are
// positive and below 2^31, so this is plain 32-bit work without a branch.
std::int32_t sineIndex(double phase) {
  const auto whole = static_cast<std::int32_t>(phase);
  const double fraction = phase - static_cast<double>(whole);
  const std::int32_t up = (fraction > 0.5) | ((fraction == 0.5) & (whole & 1));
  return (whole + up) % kSinePeriod;
}
}  // namespace

std::span<const float> TxSynthesis::sumRows(const TxWindow& window, std::int32_t rows) {
  sums_.resize(static_cast<std::size_t>(rows + 1) * kRowSamples);
  workers_.start(static_cast<std::size_t>(rows + 1), 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t row = begin; row < end; ++row) sumRow(window, static_cast<std::int32_t>(row) + 1);
  });
  workers_.wait();
  return sums_;
}

void TxSynthesis::sumRow(const TxWindow& window, std::int32_t row) {
  std::vector<float> steps;
  for (int c = 1; c <= kToneColumns; ++c)
    if (window.ToneMatrix[c][row] == kToneColour) steps.push_back(tables_.ToneStep[c]);
  float* out = sums_.data() + static_cast<std::size_t>(row - 1) * kRowSamples;
  for (int t = 1; t <= kRowSamples; ++t) {
    float sum = 0;
    for (float step : steps) sum = static_cast<float>(sum + tables_.SineTable[sineIndex(t * static_cast<double>(step))]);
    if (t < kFadeInEnd) sum = sum * tables_.RampTable[kFadeInEnd - t];
    if (t > kFadeOutStart) sum = sum * tables_.RampTable[t - kFadeOutStart];
    out[t - 1] = sum;
  }
}

}  // namespace cascata::live
