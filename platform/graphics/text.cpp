/*
 * Measures texts and turns them into lit pixels, for a bitmap font and for stroked fonts. Both
 * drawText overloads go through drawTextWith, which measures the text, places its box and hands
 * over to the bitmap or the stroke drawing; the latter switches to ready-fitted glyphs when the
 * font has them for the size. Glyphs are drawn in box coordinates, and BoxPlacement alone turns
 * these into screen positions, so justification and direction do not concern the drawing code.
 * Measuring and drawing share the same glyph lookup, size and baseline helpers and must keep doing
 * so, or the ink would drift from its box.
 */
#include "platform/graphics/text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/graphics/fonts/bitmap_glyphs.hpp"
#include "platform/graphics/fonts/stroke_font.hpp"
#include "platform/graphics/screen.hpp"

namespace cascata::gfx {
namespace {

constexpr int kBitmapCellDots = 8;

// Null stands for the bitmap font, and callers branch on it. A FontId outside the listed values
// also ends up there.
const fonts::StrokeFont* strokeFont(FontId font) {
  switch (font) {
    case FontId::Triplex: return &fonts::triplexFont();
    case FontId::Small: return &fonts::smallFont();
    case FontId::Bold: return &fonts::boldFont();
    case FontId::Bitmap8x8: break;
  }
  return nullptr;
}

// Sizes of zero or below count as 1, in measuring and drawing alike.
int sizeOf(const TextStyle& style) { return std::max(style.size, 1); }

int roundToPixel(double value) { return static_cast<int>(std::lround(value)); }

// Pixels per stroke subunit at the style's size.
double subunitScale(const fonts::StrokeFont& font, int size) {
  return font.pixelsPerUnit * size / fonts::kSubunitsPerUnit;
}

// The font's margin and cap height are in units, its points and advances in the finer subunits,
// hence two scales.
double unitScale(const fonts::StrokeFont& font, int size) { return font.pixelsPerUnit * size; }

// Rows from the box top to the cap line, and to the baseline.
int topMarginRows(const fonts::StrokeFont& font, int size) {
  return roundToPixel(font.topMarginUnits * unitScale(font, size));
}
// The two parts are rounded separately, so that a capital's height does not vary with the margin:
// 2.4 and 7.4 rows give 2 + 7 = 9, not 10.
int baselineRow(const fonts::StrokeFont& font, int size) {
  return topMarginRows(font, size) + roundToPixel(font.capHeightUnits * unitScale(font, size));
}

// A byte the font has no glyph for draws nothing and keeps the place of a blank.
const fonts::StrokeGlyph& glyphOrBlank(const fonts::StrokeFont& font, char c) {
  // Without the cast, a byte from 0x80 up would arrive as a negative number where char is signed.
  // Each stroked font must have a glyph for the blank, as that lookup is not checked.
  const fonts::StrokeGlyph* glyph = font.glyph(static_cast<std::uint8_t>(c));
  return glyph ? *glyph : *font.glyph(' ');
}

const fonts::StrokeGlyph& hintedOrBlank(const fonts::StrokeFont& font, const fonts::HintedSize& hinted, char c) {
  const fonts::StrokeGlyph& glyph = glyphOrBlank(font, c);
  // The fitted glyphs are found by the position of the plain glyph in font.glyphs, so both tables
  // must have the same order, and glyphOrBlank must return a reference into that table, never to a
  // copy.
  return hinted.glyphs[&glyph - font.glyphs.data()];
}

int advanceSubunits(const fonts::StrokeFont& font, std::string_view text) {
  int total = 0;
  for (char c : text) total += glyphOrBlank(font, c).advance;
  return total;
}

// Places text-box coordinates (u along the text, v down from the box's top) on the screen.
// Vertical text is the horizontal box turned a quarter left, so that it reads upwards.
class BoxPlacement {
 public:
  BoxPlacement(const TextStyle& style, int x, int y, int widthPx, int heightPx)
      : vertical_(style.direction == TextDirection::Vertical), lengthPx_(widthPx) {
    // A turned box swaps its sides: a text 48 wide and 16 high takes up 16 columns and 48 rows,
    // and it is these that get justified.
    const int boxWidth = vertical_ ? heightPx : widthPx;
    const int boxHeight = vertical_ ? widthPx : heightPx;
    switch (style.horizontal) {
      case HorizontalJustify::Left: left_ = x; break;
      case HorizontalJustify::Centre: left_ = x - boxWidth / 2; break;
      case HorizontalJustify::Right: left_ = x - boxWidth; break;
    }
    switch (style.vertical) {
      case VerticalJustify::Top: top_ = y; break;
      case VerticalJustify::Centre: top_ = y - boxHeight / 2; break;
      case VerticalJustify::Bottom: top_ = y - boxHeight; break;
    }
  }

  template <typename Plot>
  void plot(const Plot& plot, int u, int v) const {
    // Turned text starts on the lowest row of its box, and v grows to the right, so descenders
    // hang out beyond the box's right edge.
    if (vertical_)
      plot(left_ + v, top_ + lengthPx_ - 1 - u);
    else
      plot(left_ + u, top_ + v);
  }

 private:
  bool vertical_;
  int lengthPx_;
  int left_ = 0;
  int top_ = 0;
};

// Every pixel of the line, both ends included. Drawn from its upper end, so that a stroke and
// its mirror image break their ties alike and a symmetric glyph comes out symmetric, whichever
// way round its outline runs.
template <typename Plot>
void drawLine(const BoxPlacement& box, const Plot& plot, int u0, int v0, int u1, int v1) {
  // Without the swap, a line from (2, 1) to (0, 0) would pass through (1, 0), while the same line
  // drawn downwards passes through (1, 1).
  if (v1 < v0 || (v1 == v0 && u1 < u0)) {
    std::swap(u0, u1);
    std::swap(v0, v1);
  }
  // dv is kept negative, so that a single error term serves both axes and all slopes.
  const int du = std::abs(u1 - u0), dv = -std::abs(v1 - v0);
  const int stepU = u0 < u1 ? 1 : -1, stepV = v0 < v1 ? 1 : -1;
  int error = du + dv;
  for (;;) {
    box.plot(plot, u0, v0);
    if (u0 == u1 && v0 == v1) return;
    // Doubled once, before either test, so that both steps can be taken in the same round and give
    // a diagonal move. From (0, 0) to (2, 1) the error starts at 1, both tests hold for 2, and the
    // next pixel is (1, 1).
    const int twice = 2 * error;
    if (twice >= dv) {
      error += dv;
      u0 += stepU;
    }
    if (twice <= du) {
      error += du;
      v0 += stepV;
    }
  }
}

template <typename Plot>
void drawBitmapText(const BoxPlacement& box, const Plot& plot, int size, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto rows = fonts::glyph8x8(static_cast<std::uint8_t>(text[i]));
    const int cellU = static_cast<int>(i) * kBitmapCellDots * size;
    for (int row = 0; row < kBitmapCellDots; ++row)
      for (int dot = 0; dot < kBitmapCellDots; ++dot) {
        // The highest bit is the leftmost dot: a row of 0x81 lights dots 0 and 7.
        if (!(rows[row] & (0x80 >> dot))) continue;
        for (int dv = 0; dv < size; ++dv)
          for (int du = 0; du < size; ++du) box.plot(plot, cellU + dot * size + du, row * size + dv);
      }
  }
}

// A size fitted to the pixel grid: whole-pixel points from a whole-pixel pen.
template <typename Plot>
void drawHintedText(const BoxPlacement& box, const Plot& plot, const fonts::StrokeFont& font,
                    const fonts::HintedSize& hinted, int baseline, std::string_view text) {
  int penPx = 0;
  for (char c : text) {
    const fonts::StrokeGlyph& glyph = hintedOrBlank(font, hinted, c);
    // A glyph's first point has to be a move: if it drew a line, that line would start at the box
    // origin, wherever the pen is.
    int lastU = 0, lastV = 0;
    for (const fonts::StrokePoint& point : hinted.points.subspan(glyph.firstPoint, glyph.pointCount)) {
      const int u = penPx + point.x;
      const int v = baseline + point.y;
      if (point.drawsLine) drawLine(box, plot, lastU, lastV, u, v);
      lastU = u;
      lastV = v;
    }
    penPx += glyph.advance;
  }
}

template <typename Plot>
void drawStrokeText(const BoxPlacement& box, const Plot& plot, const fonts::StrokeFont& font, int size,
                    std::string_view text) {
  // Fitted glyphs still stand on the baseline computed from the font's metrics, the same one
  // textHeight uses.
  if (const fonts::HintedSize* hinted = font.hinted(size))
    return drawHintedText(box, plot, font, *hinted, baselineRow(font, size), text);
  const double scale = subunitScale(font, size);
  const int baseline = baselineRow(font, size);
  int penSubunits = 0;
  for (char c : text) {
    const fonts::StrokeGlyph& glyph = glyphOrBlank(font, c);
    int lastU = 0, lastV = 0;
    for (const fonts::StrokePoint& point : font.strokes(glyph)) {
      // Pen and point are scaled together and rounded once, so rounding errors do not pile up
      // along the text. With an advance of 10.4 pixels the third character starts at 20.8, hence
      // 21, and not at 10 + 10 = 20.
      const int u = roundToPixel((penSubunits + point.x) * scale);
      // Rounded apart from the baseline, so that points at y = 0 fall exactly on the baseline row
      // at every size.
      const int v = baseline + roundToPixel(point.y * scale);
      if (point.drawsLine) drawLine(box, plot, lastU, lastV, u, v);
      lastU = u;
      lastV = v;
    }
    penSubunits += glyph.advance;
  }
}

// The plot is a template parameter, so that drawing onto the screen has it inlined at every pixel.
template <typename Plot>
int drawTextWith(const TextStyle& style, int x, int y, std::string_view text, const Plot& plot) {
  // Measured before drawing, because centred, right-justified and vertical text needs its full
  // length to place the first pixel.
  const int width = textWidth(style, text);
  const BoxPlacement box(style, x, y, width, textHeight(style, text));
  if (const fonts::StrokeFont* font = strokeFont(style.font))
    drawStrokeText(box, plot, *font, sizeOf(style), text);
  else
    drawBitmapText(box, plot, sizeOf(style), text);
  return width;
}

}  // namespace

int textWidth(const TextStyle& style, std::string_view text) {
  const int size = sizeOf(style);
  if (const fonts::StrokeFont* font = strokeFont(style.font)) {
    if (const fonts::HintedSize* hinted = font->hinted(size)) {
      int total = 0;
      for (char c : text) total += hintedOrBlank(*font, *hinted, c).advance;
      return total;
    }
    // Rounds the sum, not each advance, to match the pen in drawStrokeText.
    return roundToPixel(advanceSubunits(*font, text) * subunitScale(*font, size));
  }
  return static_cast<int>(text.size()) * kBitmapCellDots * size;
}

int textHeight(const TextStyle& style, std::string_view) {
  const int size = sizeOf(style);
  // The added row is the baseline itself: with the baseline on row 9 the box is 10 high, and
  // bottom justification at y puts the baseline on y - 1.
  if (const fonts::StrokeFont* font = strokeFont(style.font)) return baselineRow(*font, size) + 1;
  return kBitmapCellDots * size;
}

int drawText(const TextStyle& style, int x, int y, std::string_view text, const PlotFn& plot) {
  return drawTextWith(style, x, y, text, plot);
}

int drawText(const TextStyle& style, int x, int y, std::string_view text, Screen& screen, std::uint8_t colour) {
  return drawTextWith(style, x, y, text, [&screen, colour](int px, int py) { screen.setPixel(px, py, colour); });
}

bool isKnownFont(int fontNumber) {
  // FontId has int as its fixed underlying type, so casting a number that is not listed is well
  // defined; it matches no case and gives false.
  switch (static_cast<FontId>(fontNumber)) {
    case FontId::Bitmap8x8:
    case FontId::Triplex:
    case FontId::Small:
    case FontId::Bold: return true;
  }
  return false;
}

}  // namespace cascata::gfx
