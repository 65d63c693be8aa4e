#pragma once

namespace cascata::host {

// Where the picture sits in the window: magnified by a whole factor where the window holds the
// picture at least once, otherwise shrunk to fit with its proportions kept; centred, the rest
// black.
struct PicturePlacement {
  int scale = 1;  // the whole magnification; 0 when the picture is shrunk
  int offsetX = 0;
  int offsetY = 0;
  int width = 0;  // of the picture in the window
  int height = 0;
};

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// The largest whole factor at which the picture fits the area, at least 1.
int fittingScale(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight);

// The window's frame around the picture: title bar and borders, as the window system reports
// them for a window made, 0 where it cannot tell yet.
struct WindowFrame {
  int width = 0;   // left and right border
  int height = 0;  // title bar and the top and bottom border
};

// The whole scale of the first window: the largest at which the picture and the window's frame
// fit the desktop's usable area. A frame of no height (a window system that tells it only once
// a window manager has framed the window) is taken as a title bar's allowance.
int firstWindowScale(int usableWidth, int usableHeight, WindowFrame frame, int pictureWidth, int pictureHeight);

// The picture at its fitting size, centred in an output of the given size.
PicturePlacement placePicture(int outputWidth, int outputHeight, int pictureWidth, int pictureHeight);

// The picture pixel under a window pixel, held to the picture's edges, so that a pointer in the
// black border or outside the window still names a pixel.
ScreenPoint windowToPicture(int windowX, int windowY, const PicturePlacement& placement, int pictureWidth,
                            int pictureHeight);

}  // namespace cascata::host
