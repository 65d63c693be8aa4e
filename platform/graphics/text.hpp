#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

namespace cascata::gfx {

class Screen;

// Font numbers as the programs name them.
enum class FontId : int {
  Bitmap8x8 = 0,  // 8 x 8 bitmap; size n draws each dot as an n x n block
  Triplex = 1,    // stroked
  Small = 2,      // stroked
  Bold = 10,      // stroked
};

enum class TextDirection { Horizontal, Vertical };
enum class HorizontalJustify { Left, Centre, Right };
enum class VerticalJustify { Bottom, Centre, Top };

struct TextStyle {
  FontId font = FontId::Bitmap8x8;
  TextDirection direction = TextDirection::Horizontal;
  int size = 1;
  HorizontalJustify horizontal = HorizontalJustify::Left;
  VerticalJustify vertical = VerticalJustify::Top;
};

// Receives each pixel a text lights, in screen coordinates (unclipped).
using PlotFn = std::function<void(int x, int y)>;

// The text box of a string: width is the sum of the characters' advances, height the font's
// line height at that size. Justification places this box relative to the given point: Left
// puts its left edge at x, Centre at x - width / 2, Right at x - width (so the box ends just
// before x); Top puts its top at y, Centre at y - height / 2, Bottom at y - height. The bitmap
// font's box is 8 n wide per character and 8 n high. A stroked font's box runs from a top
// margin above the cap line down to the baseline row; descenders hang below it. Vertical text
// is the box turned a quarter left, so that it reads upwards, and justified as turned (height
// wide, width high).
int textWidth(const TextStyle& style, std::string_view text);
int textHeight(const TextStyle& style, std::string_view text);

// Draws text with its box placed at (x, y) by the style's justification. Returns the advance
// in pixels (what a left-justified text at the pen moves the pen by).
int drawText(const TextStyle& style, int x, int y, std::string_view text, const PlotFn& plot);
// The same, in the colour onto the screen (clipped to it).
int drawText(const TextStyle& style, int x, int y, std::string_view text, Screen& screen, std::uint8_t colour);

bool isKnownFont(int fontNumber);

}  // namespace cascata::gfx
