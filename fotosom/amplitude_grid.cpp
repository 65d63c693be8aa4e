/*
 * Weighs a pixel's colours into one grey and squares that into an amplitude: grey 128 gives 16384
 * / 255 = 64, and 15 or less gives 0.
 */
#include "fotosom/amplitude_grid.hpp"

#include "platform/runtime/rounding.hpp"

namespace cascata::fotosom {

int greyLevel(int blue, int green, int red) {
  return static_cast<int>(rt::roundHalfEven((3.0 * red + 6.0 * green + blue) / 10.0));
}

int amplitudeOf(int grey) { return grey * grey / 255; }

}  // namespace cascata::fotosom
