#pragma once
#include <cmath>
#include <numbers>
#include <span>

namespace cascata::test_support {

// One frequency's share of a stretch of samples, through a Hann window so that the tone columns,
// some 16 Hz apart, do not leak into each other.
struct ToneMeasure {
  double magnitude = 0;  // of the windowed sum at the frequency
  double windowSum = 0;
  // The peak amplitude of a steady sine at the frequency.
  double amplitude() const { return 2 * magnitude / windowSum; }
  double energy() const { return magnitude * magnitude; }
};

template <class Sample>
ToneMeasure measureTone(std::span<const Sample> samples, double frequencyHz, double rateHz) {
  const std::size_t count = samples.size();
  double re = 0, im = 0, weights = 0;
  for (std::size_t n = 0; n < count; ++n) {
    const double weight = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / (count - 1));
    const double phase = 2 * std::numbers::pi * frequencyHz * n / rateHz;
    re += weight * samples[n] * std::cos(phase);
    im += weight * samples[n] * std::sin(phase);
    weights += weight;
  }
  return {std::hypot(re, im), weights};
}

}  // namespace cascata::test_support
