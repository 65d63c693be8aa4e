#pragma once
#include <optional>
#include <string>

#include "fotosom/amplitude_grid.hpp"
#include "platform/images/image.hpp"

namespace cascata::fotosom {

// Why a decoded picture's size is not one the grid takes, in the order the screens test it
// (the upper limits, then the height, then the width); nothing when it is.
std::optional<std::string> sizeRefusal(int width, int height);

// A picture of a size the grid takes, as the screens read it: grey levels squared into
// amplitudes, row 1 the bottom row.
AmplitudeGrid gridOf(const img::Image& picture);

}  // namespace cascata::fotosom
