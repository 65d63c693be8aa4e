#pragma once
#include <cstdint>
#include <span>

#include "platform/images/decode.hpp"

namespace cascata::img {

// Baseline and progressive JPEG in colour or grey, through libjpeg-turbo. A file that ends
// early or whose coded data is broken is refused, not shown with the grey libjpeg fills in.
Decoded decodeJpeg(std::span<const std::uint8_t> bytes, const DecodeLimits& limits);

}  // namespace cascata::img
