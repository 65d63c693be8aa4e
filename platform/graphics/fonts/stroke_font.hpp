#pragma once
#include <cstdint>
#include <span>

namespace cascata::fonts {

// Stroke coordinates are in sixteenths of a design unit: x to the right of the glyph's origin
// (the left edge of its cell), y downwards from the baseline.
inline constexpr int kSubunitsPerUnit = 16;

struct StrokePoint {
  std::int16_t x = 0;
  std::int16_t y = 0;
  bool drawsLine = false;  // a line from the previous point; otherwise the pen moves here
};

struct StrokeGlyph {
  std::int16_t advance = 0;  // subunits
  std::uint16_t firstPoint = 0;
  std::uint16_t pointCount = 0;
};

// The glyphs of a stroked font fitted to the pixel grid at one size, in the order of the font's
// own: advances in pixels, points in pixels from the pen and from the baseline row.
struct HintedSize {
  int size = 0;
  std::span<const StrokeGlyph> glyphs;
  std::span<const StrokePoint> points;
};

// A stroked font. Its text box runs from the top margin above the cap line down to the
// baseline; descenders hang below the box. Sizes scale all of it linearly.
struct StrokeFont {
  double pixelsPerUnit = 1;  // at size 1
  int topMarginUnits = 0;
  int capHeightUnits = 0;
  int descentUnits = 0;  // the deepest descender below the baseline
  std::uint8_t firstCode = 0;
  std::span<const StrokeGlyph> glyphs;
  std::span<const StrokePoint> points;
  std::span<const HintedSize> hintedSizes;  // the sizes drawn from a fitted table

  const HintedSize* hinted(int size) const {
    for (const HintedSize& hinted : hintedSizes)
      if (hinted.size == size) return &hinted;
    return nullptr;
  }

  // The glyph of a byte, or null when the font has none for it.
  const StrokeGlyph* glyph(std::uint8_t code) const {
    const unsigned index = static_cast<unsigned>(code) - firstCode;
    return code >= firstCode && index < glyphs.size() ? &glyphs[index] : nullptr;
  }
  std::span<const StrokePoint> strokes(const StrokeGlyph& glyph) const {
    return points.subspan(glyph.firstPoint, glyph.pointCount);
  }
};

const StrokeFont& triplexFont();
const StrokeFont& smallFont();
const StrokeFont& boldFont();

}  // namespace cascata::fonts
