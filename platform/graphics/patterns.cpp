/*
 * Maps each fill pattern and line style to its constant bits; the two lookups share no state and
 * can be called in any order.
 */
#include "platform/graphics/patterns.hpp"

namespace cascata::gfx {

const std::array<std::uint8_t, 8>& fillPatternRows(FillPattern pattern) {
  using Rows = std::array<std::uint8_t, 8>;
  // The tables are static because the function returns a reference, which must outlive the call.
  static const Rows kEmpty = {0, 0, 0, 0, 0, 0, 0, 0};
  static const Rows kSolid = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  static const Rows kLine = {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0};
  static const Rows kLightSlash = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};
  // The two-pixel band moves one column left a row; 0x81 in the last row wraps it round both
  // edges, so neighbouring tiles join without a gap.
  static const Rows kSlash = {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81};
  static const Rows kBackSlash = {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81};
  static const Rows kLightBackSlash = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
  static const Rows kHatch = {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88};
  static const Rows kCrossHatch = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
  // Pairs of pixels, shifted by two on alternate rows.
  static const Rows kInterleave = {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33};
  static const Rows kWideDot = {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00};
  // Dots sit in columns 0 and 4, then 2 and 6 two rows down.
  static const Rows kCloseDot = {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00};
  switch (pattern) {
    case FillPattern::Empty: return kEmpty;
    case FillPattern::Solid: return kSolid;
    case FillPattern::Line: return kLine;
    case FillPattern::LightSlash: return kLightSlash;
    case FillPattern::Slash: return kSlash;
    case FillPattern::BackSlash: return kBackSlash;
    case FillPattern::LightBackSlash: return kLightBackSlash;
    case FillPattern::Hatch: return kHatch;
    case FillPattern::CrossHatch: return kCrossHatch;
    case FillPattern::Interleave: return kInterleave;
    case FillPattern::WideDot: return kWideDot;
    case FillPattern::CloseDot: return kCloseDot;
  }
  // An enum with an int base can hold a value outside the list, such as 12, which gets the solid
  // rows.
  return kSolid;
}

std::uint16_t linePatternBits(LineStyle style) {
  switch (style) {
    case LineStyle::Solid: return 0xFFFF;
    case LineStyle::Dotted: return 0xAAAA;  // one pixel on, one off
    // Eight pixels on, three off, two on, three off.
    case LineStyle::Centre: return 0xFF18;  // long dash, short dash
    case LineStyle::Dashed: return 0xFFF0;
  }
  return 0xFFFF;
}

}  // namespace cascata::gfx
