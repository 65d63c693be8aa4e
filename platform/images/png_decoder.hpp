#pragma once
#include <cstdint>
#include <span>

#include "platform/images/decode.hpp"

namespace cascata::img {

// Any PNG libpng reads: palette, grey, 16-bit and interlaced pictures included.
Decoded decodePng(std::span<const std::uint8_t> bytes, const DecodeLimits& limits);

}  // namespace cascata::img
