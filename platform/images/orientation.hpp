#pragma once
#include <cstdint>
#include <span>

#include "platform/images/image.hpp"

namespace cascata::img {

// The orientation a camera wrote in a JPEG's Exif block (APP1 data, from "Exif\0\0" on): 1 for
// upright, 2..8 for the turns and mirrors of the Exif standard, 1 when the block says nothing
// usable.
int exifOrientation(std::span<const std::uint8_t> app1);

// The picture turned and mirrored so that it shows as the camera meant.
Image upright(Image image, int orientation);

}  // namespace cascata::img
