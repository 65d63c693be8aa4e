/*
 * Puts decoded images through the size check and grey conversion that BMP files use, ending in the
 * same kind of amplitude grid.
 */
#include "fotosom/picture_grid.hpp"

#include "fotosom/bmp_header.hpp"

namespace cascata::fotosom {

std::optional<std::string> sizeRefusal(int width, int height) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height);
  // The signature and depth are filled in as valid, so only the size can cause a refusal.
  switch (classifyPicture({.signatureIsBm = true, .width = width, .height = height, .bitsPerPixel = 24})) {
    case PictureCheck::TooLarge:
      return size + " is wider or taller than " + std::to_string(kMaxWidth) + " pixels";
    case PictureCheck::TooShort: return size + " is less than " + std::to_string(kMinHeight) + " pixels tall";
    case PictureCheck::TooNarrow: return size + " is less than " + std::to_string(kMinWidth) + " pixels wide";
    default: return std::nullopt;
  }
}

AmplitudeGrid gridOf(const img::Image& picture) {
  AmplitudeGrid grid;
  grid.width = picture.width;
  grid.height = picture.height;
  for (int r = 1; r <= picture.height; ++r)
    for (int c = 1; c <= picture.width; ++c) {
      // The grid counts from 1 at the bottom, the image from 0 at the top: at height 200, row 1
      // reads image row 199.
      const std::uint8_t* rgb = picture.pixel(c - 1, picture.height - r);
      grid.set(c, r, amplitudeOf(greyLevel(rgb[2], rgb[1], rgb[0])));
    }
  return grid;
}

}  // namespace cascata::fotosom
