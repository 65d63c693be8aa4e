/*
 * Turns a pixel's colour into a grey level and that into an amplitude, and finds the largest row
 * sum of a filled grid.
 */
#include "fotosom/amplitude_grid.hpp"

#include <algorithm>

#include "platform/runtime/rounding.hpp"

namespace cascata::fotosom {

int greyLevel(int blue, int green, int red) {
  return static_cast<int>(rt::roundHalfEven((3.0 * red + 6.0 * green + blue) / 10.0));
}

// Integer division floors: grey 128 gives 16384 / 255 = 64.
int amplitudeOf(int grey) { return grey * grey / 255; }

int largestRowSum(const AmplitudeGrid& grid) {
  int largest = 0;
  for (int r = 1; r <= grid.height; ++r) {
    int sum = 0;
    for (int c = 1; c <= grid.width; ++c) sum += grid.at(c, r);
    largest = std::max(largest, sum);
  }
  return largest;
}

}  // namespace cascata::fotosom
