#pragma once
#include <vector>

#include "tools/fontgen/hershey.hpp"

namespace cascata::fontgen {

// The body shared by the Hershey Roman faces, in design units from the baseline.
inline constexpr int kHersheyBaselineY = 9;
inline constexpr int kCapHeightUnits = 21;
inline constexpr int kDescentUnits = 7;
inline constexpr int kSubunitsPerUnit = 16;

// How a face's glyphs are fitted to its cells, in design units.
struct GlyphRules {
  int leftBearing = 0;   // blank before the ink
  int rightBearing = 0;  // blank after the ink
  int maxInkWidth = 0;   // wider glyphs are narrowed to this
  int emboldenUnits = 0; // every stroke drawn again this far to the right
};

struct DesignedPoint {
  int x = 0;  // subunits from the origin, to the right
  int y = 0;  // subunits from the baseline, downwards
  bool drawsLine = false;
};

struct DesignedGlyph {
  int advance = 0;  // subunits
  std::vector<DesignedPoint> points;
};

// Places a Hershey glyph in its cell: the ink starts one left bearing after the origin and the
// advance ends one right bearing after it; ink that rises above the cap line or sinks below the
// descender line is pressed into the body, so every glyph fits the box the font promises;
// dots are drawn as single points. Emboldening widens the ink and the advance.
// A glyph without ink keeps its Hershey cell width.
DesignedGlyph designGlyph(const HersheyGlyph& glyph, const GlyphRules& rules);

}  // namespace cascata::fontgen
