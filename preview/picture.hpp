#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "preview/palette.hpp"

namespace cascata::preview {

// An 8-bit RGB picture, rows top to bottom.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // 3 bytes a pixel

  Picture() = default;
  Picture(int w, int h, Colour background);
  Colour at(int x, int y) const;
  void set(int x, int y, Colour colour);  // off the picture: nothing
  void fill(int left, int top, int width, int height, Colour colour);
};

// Text in the 8 x 16 code page 850 glyphs of the suite's screens, its top left at (x, y).
inline constexpr int kGlyphWidth = 8, kGlyphHeight = 16;
void drawText(Picture& picture, int x, int y, std::string_view text, Colour colour);
inline int textWidth(std::string_view text) { return static_cast<int>(text.size()) * kGlyphWidth; }

}  // namespace cascata::preview
