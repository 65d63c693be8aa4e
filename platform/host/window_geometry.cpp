/*
 * Integer arithmetic that centres a magnified picture in an output area and maps window positions
 * back to picture pixels. The way back needs the placement the picture was drawn with, or
 * positions land on the wrong pixel.
 */
#include "platform/host/window_geometry.hpp"

#include <algorithm>

namespace cascata::host {

namespace {

// Rounds towards minus infinity, so that the border left of the picture maps left of pixel 0.
int floorDivide(int value, int divisor) {
  // Plain division truncates towards zero: -1 / 2 gives 0, which this corrects to -1. The divisor
  // must be positive.
  int quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

int fittingScale(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight) {
  return std::max(1, std::min(areaWidth / pictureWidth, areaHeight / pictureHeight));
}

PicturePlacement placePicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight) {
  PicturePlacement placement;
  placement.scale = fittingScale(outputWidth, outputHeight, pictureWidth, pictureHeight);
  // Negative when the output is smaller than the picture: 600 wide for 640 gives -20, cutting both
  // sides equally.
  placement.offsetX = (outputWidth - pictureWidth * placement.scale) / 2;
  placement.offsetY = (outputHeight - pictureHeight * placement.scale) / 2;
  return placement;
}

ScreenPoint windowToPicture(int windowX, int windowY, const PicturePlacement& placement, int pictureWidth,
                            int pictureHeight) {
  int x = floorDivide(windowX - placement.offsetX, placement.scale);
  int y = floorDivide(windowY - placement.offsetY, placement.scale);
  return {std::clamp(x, 0, pictureWidth - 1), std::clamp(y, 0, pictureHeight - 1)};
}

}  // namespace cascata::host
