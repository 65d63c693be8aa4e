#pragma once
#include <cstdint>
#include <span>

namespace cascata::fonts {

// Code page 850 bitmap glyphs, one byte per row from the top, the high bit the leftmost dot.
// Every byte value has a glyph.
std::span<const std::uint8_t, 8> glyph8x8(std::uint8_t code);
std::span<const std::uint8_t, 16> glyph8x16(std::uint8_t code);

}  // namespace cascata::fonts
