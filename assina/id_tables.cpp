/*
 * Computes the sine table and the per-column phase steps from which the ID tone is made.
 */
#include "assina/id_tables.hpp"

#include <cmath>

namespace cascata::assina {

SineTable makeSineTable() {
  constexpr double kRadiansPerStep = 0.024639942381096416;  // 2 pi / 255
  SineTable table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<float>(std::sin(i * kRadiansPerStep));
  return table;
}

ColumnStep makeColumnStep() {
  // 1200/169 Hz between columns, held in single precision before use.
  constexpr float kColumnSpacing = 7.100591715976331f;
  ColumnStep steps{};
  // Column 1 gives (7.1006 + 1250) / 43, about 29.235; column 170 gives (1207.1006 + 1250) / 43,
  // about 57.142.
  for (int c = 1; c <= kPictureColumns; ++c)
    steps[c] = static_cast<float>((c * static_cast<double>(kColumnSpacing) + 1250.0) / 43.0);
  return steps;
}

}  // namespace cascata::assina
