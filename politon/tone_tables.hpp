#pragma once
#include <array>

namespace cascata::politon {

inline constexpr int kToneColumns = 88;
inline constexpr int kRampSteps = 1000;

// Filled once at start-up, so that a sample costs one sine per lit pixel and nothing else.
struct ToneTables {
  // ramp[k] = (1 + cos(k * pi/1000)) / 2 for k = 1..1000; falls from about 1 to 0.
  std::array<float, kRampSteps + 1> ramp{};
  // toneStep[c]: the phase step per sample of column c = 1..88, 1000 Hz up to 2400 Hz.
  std::array<float, kToneColumns + 1> toneStep{};
};

ToneTables makeToneTables();

}  // namespace cascata::politon
