#include "platform/host/window/window_geometry.hpp"

#include <algorithm>
#include <cstdint>

namespace cascata::host {

namespace {

// Rounds towards minus infinity, so that the border left of the picture maps left of pixel 0.
int floorDivide(std::int64_t value, std::int64_t divisor) {
  std::int64_t quotient = value / divisor;
  return static_cast<int>((value % divisor != 0 && value < 0) ? quotient - 1 : quotient);
}

// Room for a title bar and frame that the window system does not report before it is shown.
constexpr int kTitleBarAllowance = 40;

}  // namespace

int firstWindowScale(int usableWidth, int usableHeight, WindowFrame frame, int pictureWidth, int pictureHeight) {
  const int frameHeight = frame.height > 0 ? frame.height : kTitleBarAllowance;
  return fittingScale(usableWidth - frame.width, usableHeight - frameHeight, pictureWidth, pictureHeight);
}

int fittingScale(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight) {
  return std::max(1, std::min(areaWidth / pictureWidth, areaHeight / pictureHeight));
}

PicturePlacement placePicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight) {
  PicturePlacement placement;
  if (outputWidth >= pictureWidth && outputHeight >= pictureHeight) {
    placement.scale = fittingScale(outputWidth, outputHeight, pictureWidth, pictureHeight);
    placement.width = pictureWidth * placement.scale;
    placement.height = pictureHeight * placement.scale;
  } else {
    placement.scale = 0;
    // The narrower of the two proportions decides, so the whole picture shows undistorted.
    if (static_cast<std::int64_t>(outputWidth) * pictureHeight <= static_cast<std::int64_t>(outputHeight) * pictureWidth) {
      placement.width = outputWidth;
      placement.height = static_cast<int>(static_cast<std::int64_t>(outputWidth) * pictureHeight / pictureWidth);
    } else {
      placement.height = outputHeight;
      placement.width = static_cast<int>(static_cast<std::int64_t>(outputHeight) * pictureWidth / pictureHeight);
    }
    placement.width = std::max(placement.width, 1);
    placement.height = std::max(placement.height, 1);
  }
  placement.offsetX = (outputWidth - placement.width) / 2;
  placement.offsetY = (outputHeight - placement.height) / 2;
  return placement;
}

ScreenPoint windowToPicture(int windowX, int windowY, const PicturePlacement& placement, int pictureWidth,
                            int pictureHeight) {
  int x = floorDivide(static_cast<std::int64_t>(windowX - placement.offsetX) * pictureWidth, placement.width);
  int y = floorDivide(static_cast<std::int64_t>(windowY - placement.offsetY) * pictureHeight, placement.height);
  return {std::clamp(x, 0, pictureWidth - 1), std::clamp(y, 0, pictureHeight - 1)};
}

}  // namespace cascata::host
