#include "tools/fontgen/glyph_design.hpp"

#include <algorithm>
#include <cmath>

namespace cascata::fontgen {
namespace {

int toSubunits(double units) { return static_cast<int>(std::lround(units * kSubunitsPerUnit)); }

}  // namespace

DesignedGlyph designGlyph(const HersheyGlyph& glyph, const GlyphRules& rules) {
  DesignedGlyph designed;
  if (glyph.strokes.empty()) {
    designed.advance = (glyph.right - glyph.left) * kSubunitsPerUnit;
    return designed;
  }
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
  const double xScale = right > left ? static_cast<double>(inkWidth) / (right - left) : 1.0;
  const double riseScale = top < -kCapHeightUnits ? static_cast<double>(kCapHeightUnits) / -top : 1.0;
  const double sinkScale = bottom > kDescentUnits ? static_cast<double>(kDescentUnits) / bottom : 1.0;
  for (const auto& stroke : glyph.strokes)
    for (std::size_t i = 0; i < stroke.size(); ++i) {
      const int y = stroke[i].y - kHersheyBaselineY;
      designed.points.push_back({toSubunits(rules.leftBearing + (stroke[i].x - left) * xScale),
                                 toSubunits(y * (y < 0 ? riseScale : sinkScale)), i > 0});
    }
  designed.advance = (rules.leftBearing + inkWidth + rules.rightBearing) * kSubunitsPerUnit;
  return designed;
}

}  // namespace cascata::fontgen
