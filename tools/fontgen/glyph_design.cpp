/*
 * Turns a glyph's centred polylines into one flat list of points in subunits, measured from the
 * pen origin and the baseline. The extent of all strokes is taken first, because the scales depend
 * on it; then each stroke is shifted, scaled and appended, its first point marked by drawsLine
 * being false. Emboldening comes last, as it copies the finished points.
 */
#include "tools/fontgen/glyph_design.hpp"

#include <algorithm>
#include <cmath>

namespace cascata::fontgen {
namespace {

constexpr int kDotSpanUnits = 2;

int toSubunits(double units) { return static_cast<int>(std::lround(units * kSubunitsPerUnit)); }

// Hershey draws a dot as a tiny loop, which rounds to a blot touching its stem at small sizes.
// Such a loop becomes one point at its centre.
std::vector<HersheyPoint> asDrawn(const std::vector<HersheyPoint>& stroke) {
  const auto [minX, maxX] = std::minmax_element(stroke.begin(), stroke.end(),
                                                [](const HersheyPoint& a, const HersheyPoint& b) { return a.x < b.x; });
  const auto [minY, maxY] = std::minmax_element(stroke.begin(), stroke.end(),
                                                [](const HersheyPoint& a, const HersheyPoint& b) { return a.y < b.y; });
  // Both spans must be small: a short bar 3 units wide and 0 high stays a bar.
  if (maxX->x - minX->x > kDotSpanUnits || maxY->y - minY->y > kDotSpanUnits) return stroke;
  const HersheyPoint centre{(minX->x + maxX->x) / 2, (minY->y + maxY->y) / 2};
  // The point is given twice, as a start and a line of no length; hintGlyph recognises dots by
  // this pair.
  return {centre, centre};
}

}  // namespace

DesignedGlyph designGlyph(const HersheyGlyph& glyph, const GlyphRules& rules) {
  DesignedGlyph designed;
  if (glyph.strokes.empty()) {
    designed.advance = (glyph.right - glyph.left) * kSubunitsPerUnit;
    return designed;
  }
  // Relies on each stroke having a point, which parseJhf ensures by dropping strokes shorter than
  // two.
  int left = glyph.strokes[0][0].x, right = left;
  int top = glyph.strokes[0][0].y - kHersheyBaselineY, bottom = top;
  for (const auto& stroke : glyph.strokes)
    for (const HersheyPoint& p : stroke) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      top = std::min(top, p.y - kHersheyBaselineY);
      bottom = std::max(bottom, p.y - kHersheyBaselineY);
    }
  const int inkWidth = std::min(right - left, rules.maxInkWidth);
  // Ink 20 units wide under a limit of 14 is scaled by 0.7. A lone vertical bar has no width to
  // divide by and keeps 1.
  const double xScale = right > left ? static_cast<double>(inkWidth) / (right - left) : 1.0;
  // Rise and sink are scaled apart, so the baseline stays at 0: a top of -28 gives 21 / 28 = 0.75
  // and leaves the descender alone.
  const double riseScale = top < -kCapHeightUnits ? static_cast<double>(kCapHeightUnits) / -top : 1.0;
  const double sinkScale = bottom > kDescentUnits ? static_cast<double>(kDescentUnits) / bottom : 1.0;
  for (const auto& drawnStroke : glyph.strokes) {
    const std::vector<HersheyPoint> stroke = asDrawn(drawnStroke);
    for (std::size_t i = 0; i < stroke.size(); ++i) {
      const int y = stroke[i].y - kHersheyBaselineY;
      designed.points.push_back({toSubunits(rules.leftBearing + (stroke[i].x - left) * xScale),
                                 toSubunits(y * (y < 0 ? riseScale : sinkScale)), i > 0});
    }
  }
  // The count is fixed before the loop, which appends to the list it reads.
  const std::size_t drawnPoints = designed.points.size();
  for (std::size_t i = 0; rules.emboldenUnits > 0 && i < drawnPoints; ++i) {
    DesignedPoint shifted = designed.points[i];
    shifted.x += rules.emboldenUnits * kSubunitsPerUnit;
    designed.points.push_back(shifted);
  }
  designed.advance = (rules.leftBearing + inkWidth + rules.emboldenUnits + rules.rightBearing) * kSubunitsPerUnit;
  return designed;
}

}  // namespace cascata::fontgen
