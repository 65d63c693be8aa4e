#pragma once
#include <cstdint>
#include <span>

#include "platform/images/decode.hpp"

namespace cascata::img {

// Baseline and progressive JPEG in colour, grey or CMYK, through libjpeg-turbo, turned upright
// as the camera's Exif orientation says. A file that ends early or whose coded data is broken
// is refused, not shown with the grey libjpeg fills in.
Decoded decodeJpeg(std::span<const std::uint8_t> bytes, const DecodeLimits& limits);

}  // namespace cascata::img
