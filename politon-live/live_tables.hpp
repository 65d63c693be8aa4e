#pragma once
#include <array>
#include <cstdint>

namespace cascata::live {

inline constexpr int kToneColumns = 88;
inline constexpr int kRampSteps = 700;
inline constexpr int kSineEntries = 629;
inline constexpr int kTwiddleEntries = 2049;

// Filled once at start-up: the transmission costs one table lookup per lit pixel per sample,
// and the transform no trigonometry at all.
struct LiveTables {
  // RampTable[k] = (cos(k * pi/700) + 1) / 2 for k = 1..700, the raised-cosine fade.
  std::array<float, kRampSteps + 1> RampTable{};
  // ToneStep[c]: the phase advance per sample of column c = 1..88 (1000 Hz up to 2400 Hz), in
  // SineTable entries.
  std::array<float, kToneColumns + 1> ToneStep{};
  // SineTable[i] = sin(i / 100): one period is 628.3 entries.
  std::array<float, kSineEntries> SineTable{};
  // The transform's Q7 twiddle factors: round(128 cos(2 pi e / 2048)) and the sine alike.
  std::array<std::int16_t, kTwiddleEntries> CosTable{};
  std::array<std::int16_t, kTwiddleEntries> SinTable{};
};

LiveTables makeLiveTables();

}  // namespace cascata::live
