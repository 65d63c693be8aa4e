/*
 * Brings a picture down to two levels in whole-number arithmetic: thresholded walks the pixel
 * bytes three at a time and compares each grey level from greyOf with the threshold.
 */
#include "platform/images/one_bit.hpp"

namespace cascata::img {

int greyOf(const std::uint8_t* rgb) {
  const int tenfold = 3 * rgb[0] + 6 * rgb[1] + rgb[2];
  const int whole = tenfold / 10, rest = tenfold % 10;
  // Ties go to the even level: 25 tenths give 2, 35 give 4.
  return whole + (rest > 5 || (rest == 5 && whole % 2 == 1));
}

OneBitImage thresholded(const Image& image, int threshold) {
  OneBitImage result{image.width, image.height, std::vector<bool>(image.rgb.size() / 3)};
  for (std::size_t i = 0; i < result.white.size(); ++i) result.white[i] = greyOf(image.rgb.data() + 3 * i) >= threshold;
  return result;
}

}  // namespace cascata::img
