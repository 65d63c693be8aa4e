#pragma once
#include <vector>

#include "platform/images/image.hpp"

namespace cascata::img {

// Grey level of a pixel, round((3R + 6G + B) / 10): the weights fotosom gives its colours.
int greyOf(const std::uint8_t* rgb);

// A picture in two levels, rows from the top: true where a pixel's grey level is at least the
// threshold (white, a tone on the waterfall), false where it is darker (black, silence).
struct OneBitImage {
  int width = 0;
  int height = 0;
  std::vector<bool> white;

  bool at(int x, int y) const { return white[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

OneBitImage thresholded(const Image& image, int threshold);

}  // namespace cascata::img
