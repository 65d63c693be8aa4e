#pragma once
#include <array>

namespace cascata::riscotom {

inline constexpr int kColumns = 88;
inline constexpr int kRows = 62;

// The drawing as 88 x 62 cells, white or black: row 1 is the bottom row (sent first), column 1
// the left one (the lowest tone).
struct Canvas {
  bool white(int row, int column) const { return cells[row - 1][column - 1]; }
  void set(int row, int column, bool isWhite) { cells[row - 1][column - 1] = isWhite; }
  bool operator==(const Canvas&) const = default;

  std::array<std::array<bool, kColumns>, kRows> cells{};
};

// The highest row holding a white cell, 0 for an empty drawing.
int highestUsedRow(const Canvas& canvas);

}  // namespace cascata::riscotom
