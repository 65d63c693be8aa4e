/*
 * Paints a waterfall's levels into an RGB picture and frames them with a frequency scale, a time
 * scale and a colour bar. layoutFor fixes the geometry, and drawWaterfall colours the level rows
 * by it before the frame and the three scales go on. Each call repaints the whole picture, so only
 * the pixel buffer carries over. The scales space their ticks with tickStep, by the room a label
 * needs.
 */
#include "preview/waterfall_picture.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

namespace cascata::preview {

namespace {

constexpr Colour kBackground{24, 24, 28};
constexpr Colour kScaleInk{200, 200, 200};
constexpr Colour kFrame{110, 110, 120};
constexpr int kTick = 4;
constexpr int kLeftMargin = 8 * kGlyphWidth;           // "1234.5 s" and its tick
constexpr int kTopMargin = kGlyphHeight + kTick + 4;
constexpr int kBarGap = 12, kBarWidth = 14;
constexpr int kRightMargin = kBarGap + kBarWidth + kTick + 2 + 7 * kGlyphWidth;  // "-100 dB"
constexpr int kBottomMargin = kGlyphHeight / 2;

// The finest of 1, 2, 2.5 or 5 times a power of ten that puts ticks at least minimum apart.
double tickStep(double minimum) {
  // The minimum must be above zero for the logarithm. For 320 the decade is 100, and 100, 200 and
  // 250 fall short, so the step is 500; for 700 the 10.0 entry gives 1000.
  const double decade = std::pow(10.0, std::floor(std::log10(minimum)));
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (m * decade >= minimum * (1 - 1e-9)) return m * decade;
  return 10 * decade;
}

std::string number(double value) {
  char text[32];
  // A tick reached by repeated adding can miss zero by a tiny fraction, which %g would print in
  // full.
  std::snprintf(text, sizeof text, "%g", std::abs(value) < 1e-9 ? 0.0 : value);
  return text;
}

void drawFrequencyScale(const Waterfall& waterfall, const PictureLayout& layout, Picture& picture) {
  const WaterfallView& view = waterfall.view;
  const double hzPerPixel = view.hzPerColumn();
  const double step = tickStep(8 * kGlyphWidth * hzPerPixel);
  // Starts at the first multiple of step not below lowHz: from 300 Hz with a step of 500, at 500.
  // The 1e-9 keeps a band edge that is itself a multiple from being rounded past.
  for (double hz = std::ceil(view.lowHz / step - 1e-9) * step; hz <= view.highHz + 1e-9; hz += step) {
    const int x = layout.plotLeft + static_cast<int>(std::lround((hz - view.lowHz) / hzPerPixel));
    picture.fill(x, layout.plotTop - kTick - 1, 1, kTick, kScaleInk);
    const std::string label = number(hz);
    const int left = std::clamp(x - textWidth(label) / 2, layout.plotLeft - kGlyphWidth - kGlyphWidth / 2,
                                layout.plotLeft + layout.plotWidth - textWidth(label) + kGlyphWidth);
    drawText(picture, left, layout.plotTop - kTick - 2 - kGlyphHeight, label, kScaleInk);
  }
  // Clear of the first label, which may reach a glyph and a half left of the plot.
  drawText(picture, layout.plotLeft - 4 * kGlyphWidth, layout.plotTop - kTick - 2 - kGlyphHeight, "Hz", kScaleInk);
}

void drawTimeScale(const Waterfall& waterfall, int arrivedRows, const PictureLayout& layout, Picture& picture) {
  const double rowsPerSecond = waterfall.view.rowsPerSecond;
  const double step = tickStep(2.5 * kGlyphHeight / rowsPerSecond);
  // The top of the plot is the end of the newest row; a time t lies (arrived - t * rate) rows below.
  const double topSeconds = arrivedRows / rowsPerSecond;
  // Until the plot is full, its lower end would lie before the sound began, so the times stop at
  // zero.
  const double bottomSeconds = std::max(0.0, topSeconds - layout.plotHeight / rowsPerSecond);
  for (double t = std::ceil(bottomSeconds / step - 1e-9) * step; t <= topSeconds + 1e-9; t += step) {
    // With 90 rows in at 10 a second the top is 9 s, and t = 5 lies 40 rows below it.
    const int y = layout.plotTop + static_cast<int>(std::lround((topSeconds - t) * rowsPerSecond));
    if (y > layout.plotTop + layout.plotHeight) continue;
    picture.fill(layout.plotLeft - kTick - 1, y, kTick, 1, kScaleInk);
    const std::string label = number(t) + " s";
    const int top = std::clamp(y - kGlyphHeight / 2, layout.plotTop - kGlyphHeight / 2,
                               layout.plotTop + layout.plotHeight - kGlyphHeight / 2);
    drawText(picture, layout.plotLeft - kTick - 3 - textWidth(label), top, label, kScaleInk);
  }
}

void drawColourBar(const Palette& palette, const LevelScale& scale, const PictureLayout& layout, Picture& picture) {
  const int left = layout.plotLeft + layout.plotWidth + kBarGap;
  const int height = std::max(1, std::min(layout.plotHeight, 256));
  for (int y = 0; y < height; ++y)
    picture.fill(left, layout.plotTop + y, kBarWidth, 1, palette.of(1.0 - static_cast<double>(y) / std::max(1, height - 1)));
  const double step = tickStep(scale.rangeDb * 2.5 * kGlyphHeight / height);
  for (double db = scale.topDb; db >= scale.topDb - scale.rangeDb - 1e-9; db -= step) {
    // The last pixel row is the bottom of the range: with 60 dB over 256 pixels, 20 dB below the
    // top lies at 20 / 60 * 255 = 85.
    const int y = layout.plotTop + static_cast<int>(std::lround((scale.topDb - db) / scale.rangeDb * (height - 1)));
    picture.fill(left + kBarWidth, y, kTick, 1, kScaleInk);
    drawText(picture, left + kBarWidth + kTick + 2, std::max(0, y - kGlyphHeight / 2), number(db) + " dB", kScaleInk);
  }
}

}  // namespace

LevelScale levelScaleFor(const Waterfall& waterfall, double rangeDb) {
  // A silent waterfall gets a top of 0 dB. Otherwise -12.3 gives ceil(-2.46) * 5 = -10, and the
  // 1e-9 lets rounding noise above a multiple of 5 stay there.
  const double loudest = waterfall.loudestDb <= Waterfall::kSilentDb ? 0.0 : waterfall.loudestDb;
  return {std::ceil(loudest / 5 - 1e-9) * 5, rangeDb};
}

PictureLayout layoutFor(int columns, int plotRows) {
  PictureLayout layout;
  layout.plotLeft = kLeftMargin;
  layout.plotTop = kTopMargin;
  layout.plotWidth = columns;
  layout.plotHeight = plotRows;
  layout.width = kLeftMargin + columns + kRightMargin;
  // The height counts at least one glyph for the plot, so a time label fits beside a sound of very
  // few rows.
  layout.height = kTopMargin + std::max(plotRows, kGlyphHeight) + kBottomMargin;
  return layout;
}

void drawWaterfall(const Waterfall& waterfall, const Palette& palette, const LevelScale& scale, int arrivedRows,
                   const PictureLayout& layout, Picture& picture) {
  // A caller that passes the same picture for each frame keeps its buffer; a new one is made only
  // when the size differs.
  if (picture.width != layout.width || picture.height != layout.height)
    picture = Picture(layout.width, layout.height, kBackground);
  else
    picture.fill(0, 0, layout.width, layout.height, kBackground);
  // One colour per 1/16 dB step would be finer than the palette; a table of the 256 is enough.
  const int columns = std::min(layout.plotWidth, waterfall.view.columns);
  const double toIndex = 255.0 / scale.rangeDb, floorDb = scale.topDb - scale.rangeDb;
  for (int y = 0; y < layout.plotHeight; ++y) {
    // The newest row is at y = 0. With 100 rows in and a plot of 120, the lowest 20 lines get
    // negative rows and stay background.
    const int row = arrivedRows - 1 - y;
    if (row < 0 || row >= waterfall.rows) continue;
    std::uint8_t* out = picture.rgb.data() + (static_cast<std::size_t>(layout.plotTop + y) * static_cast<std::size_t>(picture.width) +
                                              static_cast<std::size_t>(layout.plotLeft)) * 3;
    for (int c = 0; c < columns; ++c) {
      // With the top at -10 and a range of 60, a level of -40 is 30 above the floor: 30 * 4.25 =
      // 127.5, entry 128. Clamping first keeps the entry within 0 to 255.
      const double index = std::clamp((waterfall.at(row, c) - floorDb) * toIndex, 0.0, 255.0);
      const Colour colour = palette.colours[static_cast<std::size_t>(index + 0.5)];
      *out++ = colour.r;
      *out++ = colour.g;
      *out++ = colour.b;
    }
  }
  picture.fill(layout.plotLeft - 1, layout.plotTop - 1, layout.plotWidth + 2, 1, kFrame);
  picture.fill(layout.plotLeft - 1, layout.plotTop + layout.plotHeight, layout.plotWidth + 2, 1, kFrame);
  picture.fill(layout.plotLeft - 1, layout.plotTop, 1, layout.plotHeight, kFrame);
  picture.fill(layout.plotLeft + layout.plotWidth, layout.plotTop, 1, layout.plotHeight, kFrame);
  drawFrequencyScale(waterfall, layout, picture);
  drawTimeScale(waterfall, arrivedRows, layout, picture);
  drawColourBar(palette, scale, layout, picture);
}

Picture waterfallPicture(const Waterfall& waterfall, const Palette& palette, const LevelScale& scale) {
  const PictureLayout layout = layoutFor(waterfall.view.columns, waterfall.rows);
  Picture picture;
  drawWaterfall(waterfall, palette, scale, waterfall.rows, layout, picture);
  return picture;
}

}  // namespace cascata::preview
