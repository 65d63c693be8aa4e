/*
 * Scans the drawing from the top row down, so the first white cell decides.
 */
#include "riscotom/canvas.hpp"

#include <algorithm>

namespace cascata::riscotom {

int highestUsedRow(const Canvas& canvas) {
  for (int row = kRows; row >= 1; --row)
    if (std::ranges::any_of(canvas.cells[row - 1], [](bool white) { return white; })) return row;
  return 0;
}

}  // namespace cascata::riscotom
