#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "riscotom/canvas.hpp"

namespace cascata::rt {
class Runtime;
}

namespace cascata::riscotom {

inline constexpr int kRowSamples = 3900;
inline constexpr int kRampSamples = 700;
inline constexpr int kSineSteps = 628;
inline constexpr int kPhaseOffset = 9876;
inline constexpr int kFallStart = 3200;  // the fall begins after this sample

// The tables of one run, in single precision: sine every hundredth of a radian, the raised
// cosine of the rise and fall, the tone of each column with its small random offset and its
// phase step in hundredths of a radian per sample. Since every row uses the same sample
// numbers, the table sine each column adds at each sample of a row is worked out once, when
// the column first sounds: most runs draw for a while before they make a sound, and some never.
struct ToneTables {
  std::array<float, kSineSteps + 1> sine{};
  std::array<float, kRampSamples + 1> envelope{};  // entries 1 .. 700
  std::array<float, kColumns + 1> frequencyHz{};   // columns 1 .. 88
  std::array<float, kColumns + 1> phaseStep{};

  // The table sine of the column (1 .. 88) at samples 1 .. 3900 of a row.
  std::span<const float> wave(int column) const;

 private:
  // The column c's wave at [(c - 1) * 3900], once waveReady[c].
  mutable std::vector<float> columnWaves_;
  mutable std::array<bool, kColumns + 1> waveReady_{};
};

// Seeds the run's random numbers from the time of day and fills the tables; once at start-up.
ToneTables buildToneTables(rt::Runtime& runtime);
// The same from the seed given: the time of day the editor started at, or another.
ToneTables buildToneTables(rt::Runtime& runtime, std::uint64_t seed);

}  // namespace cascata::riscotom
