#pragma once
#include "platform/images/image.hpp"

namespace cascata::img {

// The sizes a program's grid takes, both ends included.
struct GridBounds {
  int minWidth = 1;
  int maxWidth = 1;
  int minHeight = 1;
  int maxHeight = 1;

  static constexpr GridBounds exactly(int width, int height) { return {width, width, height, height}; }
};

// Whether the picture already has a size the grid takes; such a picture is used as it is.
bool fitsInside(const Image& image, const GridBounds& bounds);

// The picture scaled, aspect kept, to the largest size inside the bounds (or the smallest, for
// a picture smaller than they allow), each new pixel the average of the old pixels it covers,
// weighted by the area they share. Where the aspect itself falls outside the bounds (a long
// banner for a near-square grid), the picture is centred on black up to the smallest size:
// black is the silent background of a waterfall. A picture that already fits is returned as is.
Image fitInto(const Image& image, const GridBounds& bounds);

// Area-averaged scaling to exactly width x height, the aspect as the caller chose it.
Image resample(const Image& image, int width, int height);

}  // namespace cascata::img
