#pragma once
#include "preview/palette.hpp"
#include "preview/picture.hpp"
#include "preview/waterfall.hpp"

namespace cascata::preview {

// The dB that the palette's ends stand for.
struct LevelScale {
  double topDb = 0;
  double rangeDb = 60;
  double fraction(double db) const { return (db - (topDb - rangeDb)) / rangeDb; }
};
// rangeDb below the loudest level of the waterfall, the top rounded up to 5 dB.
LevelScale levelScaleFor(const Waterfall& waterfall, double rangeDb);

// Where the parts of a waterfall picture lie: the plot of levels, the frequency scale above
// it, the time scale on its left and the colour bar of the levels on its right.
struct PictureLayout {
  int plotLeft = 0, plotTop = 0, plotWidth = 0, plotHeight = 0;
  int width = 0, height = 0;
};
PictureLayout layoutFor(int columns, int plotRows);

// The waterfall as a receiving station shows it once arrivedRows of its rows have come in: the
// newest at the top of the plot, older ones below, each row's time in seconds from the start
// of the sound on the time scale beside it.
void drawWaterfall(const Waterfall& waterfall, const Palette& palette, const LevelScale& scale, int arrivedRows,
                   const PictureLayout& layout, Picture& picture);

// The whole sound, its last row at the top.
Picture waterfallPicture(const Waterfall& waterfall, const Palette& palette, const LevelScale& scale);

}  // namespace cascata::preview
