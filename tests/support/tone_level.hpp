#pragma once
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

namespace cascata::test_support {

// The amplitude of the component at frequencyHz in the samples, through a Hann window (whose
// side lobes fall fast, so a strong tone a few hundred hertz away does not leak into the
// reading): a sine of amplitude A at that frequency reads A.
inline double toneLevel(std::span<const std::int16_t> samples, int rateHz, double frequencyHz) {
  const double n = static_cast<double>(samples.size());
  const double w = 2 * std::numbers::pi * frequencyHz / rateHz;
  double re = 0, im = 0, windowSum = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / n);
    re += window * samples[i] * std::cos(w * static_cast<double>(i));
    im -= window * samples[i] * std::sin(w * static_cast<double>(i));
    windowSum += window;
  }
  return 2 * std::hypot(re, im) / windowSum;
}

// A sine at frequencyHz, amplitude in sample units.
inline std::vector<std::int16_t> sineSamples(double frequencyHz, int rateHz, std::size_t count, double amplitude) {
  std::vector<std::int16_t> samples(count);
  for (std::size_t i = 0; i < count; ++i)
    samples[i] = static_cast<std::int16_t>(
        std::lround(amplitude * std::sin(2 * std::numbers::pi * frequencyHz * static_cast<double>(i) / rateHz)));
  return samples;
}

inline double decibels(double ratio) { return 20 * std::log10(ratio); }

}  // namespace cascata::test_support
