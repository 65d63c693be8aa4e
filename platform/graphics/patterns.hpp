#pragma once
#include <array>
#include <cstdint>

#include "platform/graphics/graphics.hpp"

namespace cascata::gfx {

// 8 x 8 fill patterns, one byte a row, the leftmost pixel in the high bit. A set bit takes the
// fill colour, a clear bit colour 0.
const std::array<std::uint8_t, 8>& fillPatternRows(FillPattern pattern);

// 16-step line patterns, first pixel in the high bit.
std::uint16_t linePatternBits(LineStyle style);

}  // namespace cascata::gfx
