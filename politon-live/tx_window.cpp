/*
 * Copies the edit window's pixels into ToneMatrix and counts the white ones per row.
 */
#include "politon-live/tx_window.hpp"

#include <algorithm>

namespace cascata::live {

void TxWindow::read(const gfx::Graphics& graphics, std::int32_t rows) {
  MaxTones = 0;
  RowCount.fill(0);
  for (std::int32_t r = 1; r <= rows + 1; ++r) {
    for (int c = 1; c <= kToneColumns; ++c) {
      // Row 1 is screen row 221 and column 1 is x 398; rows + 1 must not exceed kMaxRows.
      ToneMatrix[c][r] = static_cast<std::uint8_t>(graphics.pixel(397 + c, 222 - r));
      if (ToneMatrix[c][r] == kToneColour) ++RowCount[r];
    }
    MaxTones = std::max(MaxTones, RowCount[r]);
  }
}

}  // namespace cascata::live
