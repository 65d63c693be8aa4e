/*
 * Keeps the pixels in one byte vector without padding between rows, and clips all drawing at the
 * picture's edges. Both fill and drawText put their pixels down through set, so text may hang over
 * an edge and only its visible dots are drawn.
 */
#include "preview/picture.hpp"

#include <algorithm>

#include "platform/graphics/fonts/bitmap_glyphs.hpp"

namespace cascata::preview {

Picture::Picture(int w, int h, Colour background)
    : width(w), height(h), rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3) {
  fill(0, 0, w, h, background);
}

Colour Picture::at(int x, int y) const {
  // Outside the picture reads as black, the default Colour.
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  const std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  return {p[0], p[1], p[2]};
}

void Picture::set(int x, int y, Colour colour) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  // Widened before multiplying, so a large picture cannot overflow int. At width 100, pixel (2, 1)
  // starts at byte (100 + 2) * 3 = 306.
  std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  p[0] = colour.r;
  p[1] = colour.g;
  p[2] = colour.b;
}

void Picture::fill(int left, int top, int w, int h, Colour colour) {
  const int x0 = std::max(left, 0), x1 = std::min(left + w, width);
  const int y0 = std::max(top, 0), y1 = std::min(top + h, height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) set(x, y, colour);
}

void drawText(Picture& picture, int x, int y, std::string_view text, Colour colour) {
  for (const char c : text) {
    // The cast keeps characters above 127 from becoming negative indexes where char is signed.
    const auto glyph = fonts::glyph8x16(static_cast<std::uint8_t>(c));
    for (int row = 0; row < kGlyphHeight; ++row)
      for (int dot = 0; dot < kGlyphWidth; ++dot)
        if (glyph[static_cast<std::size_t>(row)] & (0x80 >> dot)) picture.set(x + dot, y + row, colour);
    x += kGlyphWidth;
  }
}

}  // namespace cascata::preview
