#pragma once
#include <vector>

#include "tools/fontgen/glyph_design.hpp"

namespace cascata::fontgen {

// A glyph fitted to the pixel grid at one size: points in whole pixels from the pen (to the
// right) and from the baseline row (downwards), and a whole-pixel advance.
struct HintedPoint {
  int x = 0;
  int y = 0;
  bool drawsLine = false;
};

struct HintedGlyph {
  int advance = 0;
  std::vector<HintedPoint> points;
};

// Fits a designed glyph to the grid at pixelsPerUnit (the font's scale times the size). Scaled
// and rounded from wherever the pen happens to stand, a glyph's two sides round differently (an
// O turns into a D) and narrow neighbours touch. So the ink's left and right edges are placed
// on whole columns relative to the glyph itself, the inside is spread linearly between them
// and rounded towards the glyph's centre on ties, which keeps a symmetric design symmetric;
// rows are fitted the same way between the baseline, the x-height, the cap line and the
// descender line; and the advance always leaves at least one blank column after the ink.
HintedGlyph hintGlyph(const DesignedGlyph& glyph, double pixelsPerUnit);

}  // namespace cascata::fontgen
