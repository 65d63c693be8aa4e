/*
 * Collects the pixels that drawText lights, so that tests can examine a text's shape and position
 * without a screen. styleOf builds the style, inkOf draws with it into an Ink, and the Ink answers
 * questions about bounds, overlap and pixel counts. Inks can be merged to treat several drawings
 * as one.
 */
#pragma once
#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/graphics/text.hpp"

namespace cascata::gfx::testing {

// The pixels a text lights, and their bounding box.
struct Ink {
  std::set<std::pair<int, int>> pixels;
  // Inverted limits, so that the first pixel sets all four. They mean nothing while the ink is
  // empty.
  int left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN;

  void add(int x, int y) {
    pixels.emplace(x, y);
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  void add(const Ink& other) {
    for (const auto& [x, y] : other.pixels) add(x, y);
  }
  bool empty() const { return pixels.empty(); }
  // Both corners are inclusive. Empty ink passes, so a test that needs ink must check empty() as
  // well.
  bool inside(int x1, int y1, int x2, int y2) const {
    return empty() || (left >= x1 && right <= x2 && top >= y1 && bottom <= y2);
  }
  // True when some pixel of one lies on or next to (diagonals included) a pixel of the other.
  bool touches(const Ink& other) const {
    for (const auto& [x, y] : pixels)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (other.pixels.count({x + dx, y + dy})) return true;
    return false;
  }
};

inline Ink inkOf(const TextStyle& style, int x, int y, std::string_view text) {
  Ink ink;
  drawText(style, x, y, text, [&](int px, int py) { ink.add(px, py); });
  return ink;
}

inline TextStyle styleOf(FontId font, int size, HorizontalJustify horizontal = HorizontalJustify::Left,
                         VerticalJustify vertical = VerticalJustify::Top) {
  return TextStyle{.font = font, .direction = TextDirection::Horizontal, .size = size,
                   .horizontal = horizontal, .vertical = vertical};
}

inline std::string printableAscii() {
  std::string text;
  // Stops at '~', one below 127, so c cannot overflow.
  for (char c = ' '; c <= '~'; ++c) text += c;
  return text;
}

}  // namespace cascata::gfx::testing
