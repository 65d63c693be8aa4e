#pragma once
#include <array>
#include <cstdint>

#include "politon-live/live_tables.hpp"

namespace cascata::live {

inline constexpr int kFftPoints = 1024;

// 1024 complex points as the transform is written, indexed 1..2048 ([0] is not used): point m
// has its real part at 2m + 1 and its imaginary part at 2m + 2.
using FftData = std::array<std::int16_t, 2 * kFftPoints + 1>;

// The in-place radix-2 transform on 16-bit integers with Q7 twiddles, halving at every stage:
// the transform with exponent sign + divided by 1024. Each butterfly forms its sums in 32 bits
// before halving them, so that a full-scale input cannot wrap; wherever nothing overflows 16
// bits the result is the one of 16-bit sums.
void IntegerFft(FftData& data, const LiveTables& tables);

}  // namespace cascata::live
