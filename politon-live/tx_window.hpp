#pragma once
#include <array>
#include <cstdint>

#include "platform/graphics/graphics.hpp"
#include "politon-live/live_tables.hpp"

namespace cascata::live {

inline constexpr int kMaxRows = 64;

// The edit window as a transmission reads it: the colours of its lowest rows, bottom row
// first, one tone column per pixel, and how many tones (white pixels) each row sounds at once.
struct TxWindow {
  // Rows 1..rows+1 and columns 1..88 from the screen; the counts of every other row are 0.
  void read(const gfx::Graphics& graphics, std::int32_t rows);

  std::array<std::array<std::uint8_t, kMaxRows + 1>, kToneColumns + 1> ToneMatrix{};
  std::array<std::uint8_t, 71> RowCount{};
  std::uint8_t MaxTones = 0;
};

inline constexpr std::uint8_t kToneColour = 15;  // white: the typed text

}  // namespace cascata::live
