#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "riscotom/canvas.hpp"

namespace cascata::rt {
class Runtime;
}

namespace cascata::riscotom {

// The one-bit 88 x 62 Windows bitmap of a drawing: a fixed 62-byte header, then 62 rows of 12
// bytes, bottom row first, the leftmost column in the top bit, 1 for white, one padding byte.
inline constexpr std::size_t kBitmapBytes = 806;
using BitmapBytes = std::array<std::uint8_t, kBitmapBytes>;

BitmapBytes encodeCanvasBitmap(const Canvas& canvas);

// A picture is taken when the low half of its size field (bytes 2 and 3) says 806 and all 806
// bytes are there; nothing else of the header is looked at, so bits are taken as they stand
// whatever the palette. Anything else is not in the format.
std::optional<Canvas> parseCanvasBitmap(std::span<const std::uint8_t> bytes);

enum class BitmapLoad { Missing, WrongFormat, Loaded };

// Reads a picture file whole before anything changes: the canvas is set only when it loaded.
BitmapLoad readCanvasBitmap(rt::Runtime& runtime, const std::string& fileName, Canvas& canvas);

}  // namespace cascata::riscotom
