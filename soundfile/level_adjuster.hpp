#pragma once
#include <algorithm>
#include <cstdint>

namespace cascata::soundfile {

// The level the largest positive sample of a file is brought to.
inline constexpr float kPeakTarget = 32000.0f;

// Rounds to the nearest integer (ties to even) and clips into -32768..32767, so a negative
// excursion beyond full scale stays loud in the right direction instead of wrapping.
// Inline: it runs once for every sample a program writes.
inline std::int16_t toSample(double scaled) {
  const double clipped = std::clamp(scaled, -32768.0, 32767.0);
  // floor and the tie test without a library call or a branch: the fractions of a signal are
  // as good as random, and a mispredicted branch costs more than the arithmetic.
  int lower = static_cast<int>(clipped);
  lower -= static_cast<int>(clipped < lower);
  const double fraction = clipped - lower;
  lower += static_cast<int>(fraction > 0.5) | (static_cast<int>(fraction == 0.5) & lower & 1);
  return static_cast<std::int16_t>(lower);
}

// Two-pass level adjustment: observe every raw value (pass 1), then scale the same values
// again (pass 2) so that the largest positive one becomes exactly 32000.
class LevelAdjuster {
 public:
  void observe(double raw) {
    if (raw > peak_) peak_ = raw;
  }
  // P, the largest raw value seen, never below 0.
  double peak() const { return peak_; }
  // Whether a gain can be formed: false for a signal that never rises above 0.
  bool hasLevel() const { return peak_ > 0; }
  // G = 32000 / P in single precision; 0 without a level, which scales everything to silence.
  float gain() const { return hasLevel() ? kPeakTarget / static_cast<float>(peak_) : 0.0f; }
  std::int16_t scale(double raw) const { return toSample(raw * static_cast<double>(gain())); }

 private:
  double peak_ = 0;
};

}  // namespace cascata::soundfile
