#pragma once
#include <cstdint>
#include <span>

#include "platform/images/decode.hpp"

namespace cascata::img {

// Uncompressed BMP of 1, 4, 8 (palette), 16, 24 or 32 bits per pixel, bottom-up or top-down,
// with the 40-byte information header or a larger one. A 24-bit picture is read the way
// fotosom's screens read it, so that both give the same pixels: the header's compression field
// is not looked at, and the pixels start at the stated offset only when that lies at byte 54
// or beyond and every row fits after it, else at byte 54.
Decoded decodeBmp(std::span<const std::uint8_t> bytes, const DecodeLimits& limits);

}  // namespace cascata::img
