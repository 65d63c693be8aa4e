#pragma once
#include <string>

#include "fotosom/amplitude_grid.hpp"
#include "fotosom/bmp_header.hpp"

namespace cascata {
struct Pc;
}

namespace cascata::fotosom {

struct CheckedPicture {
  PictureCheck check = PictureCheck::Missing;
  int width = 0;
  int height = 0;
};

// Clears the top-right panel and checks the picture's header. A file that cannot be opened
// is Missing; one shorter than its header ends the program with the read error.
CheckedPicture checkPicture(Pc& pc, const std::string& fileName);

// Reads an accepted picture (of the size its check found) into the grid, bottom row first, drawing the grey preview
// with pixel (c, r) at (x0 + c, y0 - r). Gives L, the largest row sum of amplitudes. A file shorter than its rows ends
// the program with the read error.
int readPicture(Pc& pc, const std::string& fileName, const CheckedPicture& picture, AmplitudeGrid& grid, int x0,
                int y0);

}  // namespace cascata::fotosom
