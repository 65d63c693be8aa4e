#pragma once
#include <array>

namespace cascata::assina {

// One cycle of the ID tone spans 255 steps of this table (its last entry is never used).
using SineTable = std::array<float, 256>;
SineTable makeSineTable();

constexpr int kPictureColumns = 170;
constexpr int kPictureRows = 30;

// Phase steps of the picture's tone columns, [c] for column c = 1..170 ([0] unused): about
// 1264.0 Hz for column 1 up to 2470.5 Hz for column 170.
using ColumnStep = std::array<float, kPictureColumns + 1>;
ColumnStep makeColumnStep();

// The reference tone before and after the picture, about 1106.0 Hz.
constexpr double kCarrierStep = 1100.0 / 43.0;

}  // namespace cascata::assina
