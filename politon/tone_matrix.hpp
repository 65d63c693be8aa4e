#pragma once
#include <array>
#include <cstdint>

namespace cascata::politon {

// Colour numbers read back from the screen, indexed [column 0..100][row 0..64]; 0 is dark.
// The synthesis uses columns 1..88 and rows 1..R, the title's demonstration columns 1..100
// and rows 1..50.
struct ToneMatrix {
  static constexpr int kColumns = 101;
  static constexpr int kRows = 65;

  std::uint8_t at(int column, int row) const { return cells[column][row]; }
  std::uint8_t& at(int column, int row) { return cells[column][row]; }
  bool lit(int column, int row) const { return cells[column][row] != 0; }

  std::array<std::array<std::uint8_t, kRows>, kColumns> cells{};
};

}  // namespace cascata::politon
